/*
 * Compares part of one byte source with the whole of another, piece by piece, and reads a regular
 * file at any offset. Small reads are served from a window of up to 4096 bytes cached in mutable
 * members, so even a const read can replace that cache; large reads go straight to the descriptor.
 */
#include "io/byte_source.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "io/file_io.h"

bool same_bytes(const ByteSource& a, uint64_t offsetA, uint64_t length, const ByteSource& b) {
    constexpr uint64_t kChunk = 64 * 1024;
    // A size mismatch decides before any read. A zero length skips the loop and returns true
    // without reading.
    if (b.size() != length) return false;
    // The buffers take the smaller of 64 KiB and the length, so comparing 100 bytes allocates only
    // 100 bytes each.
    const size_t chunk = size_t(std::min(kChunk, length));
    std::vector<uint8_t> x(chunk), y(chunk);
    for (uint64_t done = 0; done < length;) {
        const size_t n = size_t(std::min<uint64_t>(chunk, length - done));
        if (!a.read_at(offsetA + done, x.data(), n) || !b.read_at(done, y.data(), n)) return false;
        if (std::memcmp(x.data(), y.data(), n) != 0) return false;
        done += n;
    }
    return true;
}

Expected<std::unique_ptr<FileSource>> FileSource::Open(const wxString& path, const wxString& what) {
    std::unique_ptr<FileSource> source(new FileSource);
    if (Result r = source->m_file.Open(path, what); !r) return r.error();
    source->m_size = source->m_file.size();
    return source;
}

bool FileSource::read_at(uint64_t offset, void* dst, size_t n) const {
    // This is written so that offset + n cannot overflow. A read that reaches past the size taken
    // at open fails instead of coming back short.
    if (offset > m_size || n > m_size - offset) return false;
    if (n == 0) return true;
    // A read above 1024 bytes (a quarter of the window) goes straight to the file and leaves the
    // cached window as it was.
    if (n > kWindow / 4) return read_all_at(fd(), offset, dst, n);
    // The window is loaded from this offset, up to 4096 bytes or the file's end. For example, a
    // 4-byte read at 10000 in a 12000-byte file loads bytes 10000 to 11999.
    if (offset < m_windowStart || offset + n > m_windowStart + m_windowLength) {
        if (!m_window) m_window.reset(new uint8_t[kWindow]);
        const size_t length = size_t(std::min<uint64_t>(kWindow, m_size - offset));
        // The length is cleared first, so a failed load leaves no stale window for the next call
        // to hit.
        m_windowLength = 0;
        if (!read_all_at(fd(), offset, m_window.get(), length)) return false;
        m_windowStart = offset;
        m_windowLength = length;
    }
    std::memcpy(dst, m_window.get() + (offset - m_windowStart), n);
    return true;
}
