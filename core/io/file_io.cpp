#include "io/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <memory>

namespace {

// What a file that is not a regular one is, for the one-line refusal.
wxString kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "not a regular file (a folder)";
    if (S_ISFIFO(mode)) return "not a regular file (a FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "not a regular file (a device)";
    if (S_ISSOCK(mode)) return "not a regular file (a socket)";
    return "not a regular file";
}

// Copy block size. Big enough that stdio hands whole blocks straight to read and
// write (1024 bytes cost twice the time of a plain copy on large samples), small
// enough that no sample is ever held in memory whole.
constexpr size_t kCopyBufferSize = 64 * 1024;

}  // namespace

bool File::Open(const wxString& path, const char* mode) {
    Close();
    if (path.empty()) return false;
    m_fp = std::fopen(path.fn_str(), mode);
    return m_fp != nullptr;
}

void File::Adopt(FILE* fp) {
    Close();
    m_fp = fp;
}

FILE* File::Release() {
    FILE* fp = m_fp;
    m_fp = nullptr;
    return fp;
}

bool File::Close() {
    if (!m_fp) return true;
    const bool ok = std::fclose(m_fp) == 0;
    m_fp = nullptr;
    return ok;
}

bool File::Sync() {
    if (!m_fp || std::fflush(m_fp) != 0) return false;
    return ::fsync(::fileno(m_fp)) == 0;
}

uint64_t copy_bytes(FILE* src, FILE* dst, uint64_t limit, bool* writeFailed) {
    if (writeFailed) *writeFailed = false;
    if (limit == 0) return 0;
    // Left uninitialised: clearing it would cost as much as a small sample's copy.
    const size_t bufferSize = size_t(std::min<uint64_t>(limit, kCopyBufferSize));
    std::unique_ptr<char[]> buffer(new char[bufferSize]);
    uint64_t copied = 0;
    while (copied < limit) {
        const size_t want = size_t(std::min<uint64_t>(limit - copied, bufferSize));
        const size_t got = std::fread(buffer.get(), 1, want, src);
        if (got == 0) break;
        const size_t put = std::fwrite(buffer.get(), 1, got, dst);
        copied += put;
        if (put != got) {
            if (writeFailed) *writeFailed = true;
            break;
        }
        if (got < want) break;
    }
    return copied;
}

uint64_t file_size(const wxString& path) {
    if (path.empty()) return 0;
    // A plain descriptor: stdio's seek to the end would also read the last block.
    const int fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    const off_t end = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    return end < 0 ? 0 : uint64_t(end);
}

Result open_for_reading(const wxString& path, File& file, uint64_t* size, const wxString& what) {
    file.Close();
    if (path.empty()) return Result::Fail(Failure::CannotOpen, path, "no file named");
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Result::FailErrno(Failure::CannotOpen, path, what);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const Result r = Result::FailErrno(Failure::CannotRead, path, "cannot read");
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Result::Fail(Failure::CannotOpen, path, kind_of(st.st_mode));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    FILE* fp = flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : ::fdopen(fd, "rb");
    if (!fp) {
        const Result r = Result::FailErrno(Failure::CannotOpen, path, what);
        ::close(fd);
        return r;
    }
    file.Adopt(fp);
    if (size) *size = uint64_t(st.st_size);
    return Result();
}

Result regular_file_size(const wxString& path, uint64_t& size) {
    size = 0;
    struct stat st;
    if (path.empty()) return Result::Fail(Failure::CannotOpen, path, "no file named");
    if (::stat(path.fn_str(), &st) != 0) return Result::FailErrno(Failure::CannotOpen, path, "cannot open");
    if (!S_ISREG(st.st_mode)) return Result::Fail(Failure::CannotOpen, path, kind_of(st.st_mode));
    size = uint64_t(st.st_size);
    return Result();
}

bool seek_to(FILE* fp, uint64_t offset) {
    if (offset > uint64_t(INT64_MAX)) return false;
    return ::fseeko(fp, off_t(offset), SEEK_SET) == 0;
}

bool write_u32le(FILE* fp, uint32_t v) {
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return std::fwrite(b, 1, 4, fp) == 4;
}

bool make_dir(const wxString& path) {
    if (path.empty()) return false;
    return ::mkdir(path.fn_str(), 0777) == 0;
}

void remove_file(const wxString& path) {
    if (!path.empty()) ::unlink(path.fn_str());
}

