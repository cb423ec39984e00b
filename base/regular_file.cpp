#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/translate.h"

namespace {

// What a file that is not a regular one is, for the one-line refusal (English, to
// be translated where it is shown).
const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return TR_NOOP("not a regular file (a folder)");
    if (S_ISFIFO(mode)) return TR_NOOP("not a regular file (a FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return TR_NOOP("not a regular file (a device)");
    if (S_ISSOCK(mode)) return TR_NOOP("not a regular file (a socket)");
    return TR_NOOP("not a regular file");
}

}  // namespace

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        m_size = other.m_size;
        other.m_fd = -1;
    }
    return *this;
}

Expected<RegularFile> RegularFile::Open(const char* path, const char* what) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a
    // writer; on the regular file that is kept it changes nothing.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Error::FromErrno(Failure::CannotOpen, {}, what);
    RegularFile file;
    file.m_fd = fd;
    struct stat st;
    if (::fstat(fd, &st) != 0) return Error::FromErrno(Failure::CannotRead, {}, tr("cannot read"));
    if (!S_ISREG(st.st_mode)) return Error(Failure::CannotOpen, {}, tr(kind_of(st.st_mode)));
    file.m_size = uint64_t(st.st_size);
    return file;
}

int RegularFile::Release() {
    const int fd = m_fd;
    m_fd = -1;
    m_size = 0;
    return fd;
}

void RegularFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

bool read_all_at(int fd, uint64_t offset, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::pread(fd, p, size, off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;  // an error, or the file ended
        p += got;
        offset += uint64_t(got);
        size -= size_t(got);
    }
    return true;
}
