#include "io/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <memory>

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

namespace {

// Block size of the copy where the kernel cannot copy: big enough that reads and
// writes move whole blocks (1024 bytes cost twice the time of a plain copy on large
// samples), small enough that no sample is ever held in memory whole.
constexpr size_t kCopyBufferSize = 64 * 1024;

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

ReadOnlyFile::~ReadOnlyFile() { Close(); }

void ReadOnlyFile::Close() { m_file.Close(); }

int ReadOnlyFile::Release() { return m_file.Release(); }

Result ReadOnlyFile::Open(const wxString& path, const wxString& what) {
    Close();
    if (path.empty()) return fail(Failure::CannotOpen, path, from_utf8(tr("no file named")));
    Expected<RegularFile> opened = RegularFile::Open(path.fn_str(), what.utf8_str());
    if (!opened) {
        const Error& e = opened.error();
        return fail(e.kind(), path, from_utf8(e.detail()), e.sysError());
    }
    m_file = std::move(*opened);
    return Result();
}

Result open_for_reading(const wxString& path, File& file, uint64_t* size, const wxString& what) {
    file.Close();
    ReadOnlyFile in;
    if (Result r = in.Open(path, what); !r) return r;
    const uint64_t bytes = in.size();
    FILE* fp = ::fdopen(in.fd(), "rb");
    if (!fp) return fail_errno(Failure::CannotOpen, path, what);
    in.Release();
    file.Adopt(fp);
    if (size) *size = bytes;
    return Result();
}

bool make_dir(const wxString& path) {
    if (path.empty()) return false;
    return ::mkdir(path.fn_str(), 0777) == 0;
}

