#include "base/riff_chunks.h"

RiffChunks::RiffChunks(const ByteSource& source) : m_source(source) {
    char header[kHeaderSize];
    m_wave = source.read_at(0, header, sizeof header) && std::memcmp(header, "RIFF", 4) == 0 &&
             std::memcmp(header + 8, "WAVE", 4) == 0;
    m_done = !m_wave;
}

bool RiffChunks::next(RiffChunk& chunk) {
    const uint64_t size = m_source.size();
    if (m_done || m_next > size || size - m_next < kChunkHeaderSize) {
        m_done = true;
        return false;
    }
    uint8_t h[kChunkHeaderSize];
    if (!m_source.read_at(m_next, h, sizeof h)) {
        m_done = m_failed = true;
        return false;
    }
    RiffChunk c;
    std::memcpy(c.id, h, 4);
    c.at = m_next;
    c.body = m_next + kChunkHeaderSize;
    c.claimed = uint32_t(h[4]) | (uint32_t(h[5]) << 8) | (uint32_t(h[6]) << 16) | (uint32_t(h[7]) << 24);
    const uint64_t room = size - c.body;
    c.last = c.claimed >= room;
    c.length = c.last ? uint32_t(room) : c.claimed;
    if (c.last) m_done = true;
    else m_next = c.body + c.length + (c.length & 1);
    chunk = c;
    return true;
}
