/*
 * Walks the chunk headers of a RIFF/WAVE source. The constructor checks the 12-byte header and
 * sets m_end. Each next() reads one 8-byte header, cuts its length to what the source holds and
 * steps past it, pad byte included. Headers come from a cached block of up to 64 KiB, so a run of
 * small chunks costs one read per block.
 */
#include "base/riff_chunks.h"

#include <algorithm>

namespace {
// Chunk headers are read in blocks of this size, not 8 bytes a read.
constexpr uint64_t kBlockBytes = 64 * 1024;
// The smallest form size that holds its own type ("WAVE").
constexpr uint32_t kMinFormSize = 4;
}  // namespace

RiffChunks::RiffChunks(const ByteSource& source) : m_source(source), m_size(source.size()) {
    uint8_t header[kHeaderSize];
    m_wave = source.read_at(0, header, sizeof header) && std::memcmp(header, "RIFF", 4) == 0 &&
             std::memcmp(header + 8, "WAVE", 4) == 0;
    m_done = !m_wave;
    m_end = m_size;
    if (m_wave) {
        const uint32_t form = uint32_t(header[4]) | (uint32_t(header[5]) << 8) | (uint32_t(header[6]) << 16) |
                              (uint32_t(header[7]) << 24);
        // For example, form 100 in a 1000-byte file ends the walk at 108, while form 0 or form
        // 2000 leaves the end at 1000.
        if (form >= kMinFormSize && form <= m_size - kChunkHeaderSize) m_end = kChunkHeaderSize + form;
    }
}

bool RiffChunks::header_at(uint64_t at, uint8_t* h) {
    // The block is refilled when `at` lies before it or its 8 bytes do not fit in what it holds;
    // the test subtracts, so no sum can overflow.
    if (at < m_blockAt || m_block.size() < kChunkHeaderSize || at - m_blockAt > m_block.size() - kChunkHeaderSize) {
        m_block.resize(size_t(std::min(kBlockBytes, m_size - at)));
        m_blockAt = at;
        if (!m_source.read_at(at, m_block.data(), m_block.size())) {
            // A block that cannot be read whole may still hold this header.
            m_block.clear();
            return m_source.read_at(at, h, kChunkHeaderSize);
        }
    }
    std::memcpy(h, m_block.data() + (at - m_blockAt), kChunkHeaderSize);
    return true;
}

bool RiffChunks::next(RiffChunk& chunk) {
    if (m_done || m_next > m_end || m_end - m_next < kChunkHeaderSize) {
        m_done = true;
        return false;
    }
    if (m_visited == kMaxChunks) {
        m_done = m_tooMany = true;
        return false;
    }
    ++m_visited;
    uint8_t h[kChunkHeaderSize];
    if (!header_at(m_next, h)) {
        m_done = m_failed = true;
        return false;
    }
    RiffChunk c;
    std::memcpy(c.id, h, 4);
    c.at = m_next;
    c.body = m_next + kChunkHeaderSize;
    c.claimed = uint32_t(h[4]) | (uint32_t(h[5]) << 8) | (uint32_t(h[6]) << 16) | (uint32_t(h[7]) << 24);
    const uint64_t room = m_size - c.body;
    c.length = c.claimed >= room ? uint32_t(room) : c.claimed;
    // Set when the claim reaches the form's end; this stops the walk even when the length was cut
    // to the source.
    c.last = c.claimed >= m_end - c.body;
    if (c.last) m_done = true;
    else m_next = c.body + c.length + (c.length & 1);
    chunk = c;
    return true;
}
