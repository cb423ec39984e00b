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

namespace {

void buffered_copy(int in, uint64_t inOffset, int out, uint64_t outOffset, uint64_t length, CopyOutcome& r) {
    std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
    while (r.copied < length) {
        const size_t want = size_t(std::min<uint64_t>(length - r.copied, kCopyBufferSize));
        const ssize_t got = ::pread(in, buffer.get(), want, off_t(inOffset + r.copied));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            r.readError = errno;
            return;
        }
        if (got == 0) return;  // the source ended
        if (!write_all_at(out, outOffset + r.copied, buffer.get(), size_t(got))) {
            r.writeError = errno;
            return;
        }
        r.copied += uint64_t(got);
    }
}

}  // namespace

bool write_all_at(int fd, uint64_t offset, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::pwrite(fd, p, size, off_t(offset));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        p += put;
        offset += uint64_t(put);
        size -= size_t(put);
    }
    return true;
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

CopyOutcome copy_range(int in, uint64_t inOffset, int out, uint64_t outOffset, uint64_t length) {
    CopyOutcome r;
    if (inOffset > uint64_t(INT64_MAX) - length || outOffset > uint64_t(INT64_MAX) - length) {
        r.writeError = EFBIG;
        return r;
    }
    while (r.copied < length) {
        loff_t from = loff_t(inOffset + r.copied), to = loff_t(outOffset + r.copied);
        const ssize_t n = ::copy_file_range(in, &from, out, &to, size_t(std::min<uint64_t>(length - r.copied, 1u << 30)), 0);
        if (n > 0) {
            r.copied += uint64_t(n);
            continue;
        }
        if (n == 0) return r;  // the source ended
        if (errno == EINTR) continue;
        // Unavailable here, or a failure partway (a full disk, a size limit): the
        // buffer goes on from where the kernel stopped and says whether reading or
        // writing failed, with its errno.
        break;
    }
    buffered_copy(in, inOffset, out, outOffset, length, r);
    return r;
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

ReadOnlyFile::~ReadOnlyFile() { Close(); }

void ReadOnlyFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

int ReadOnlyFile::Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

Result ReadOnlyFile::Open(const wxString& path, const wxString& what) {
    Close();
    if (path.empty()) return Result::Fail(Failure::CannotOpen, path, "no file named");
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a
    // writer; on the regular file that is kept it changes nothing.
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
    m_fd = fd;
    m_size = uint64_t(st.st_size);
    return Result();
}

Result open_for_reading(const wxString& path, File& file, uint64_t* size, const wxString& what) {
    file.Close();
    ReadOnlyFile in;
    if (Result r = in.Open(path, what); !r) return r;
    const uint64_t bytes = in.size();
    FILE* fp = ::fdopen(in.fd(), "rb");
    if (!fp) return Result::FailErrno(Failure::CannotOpen, path, what);
    in.Release();
    file.Adopt(fp);
    if (size) *size = bytes;
    return Result();
}

bool seek_to(FILE* fp, uint64_t offset) {
    if (offset > uint64_t(INT64_MAX)) return false;
    return ::fseeko(fp, off_t(offset), SEEK_SET) == 0;
}

bool make_dir(const wxString& path) {
    if (path.empty()) return false;
    return ::mkdir(path.fn_str(), 0777) == 0;
}

