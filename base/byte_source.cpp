/*
 * Little-endian integer reads are built on read_at, and the in-memory source checks bounds without
 * overflow.
 */
#include "base/byte_source.h"

#include <cstring>

bool ByteSource::u8(uint64_t offset, uint8_t& v) const { return read_at(offset, &v, 1); }

bool ByteSource::u16(uint64_t offset, uint16_t& v) const {
    uint8_t b[2];
    if (!read_at(offset, b, 2)) return false;
    // For example, bytes 0x34 then 0x12 give 0x1234.
    v = uint16_t(b[0] | (b[1] << 8));
    return true;
}

bool ByteSource::u32(uint64_t offset, uint32_t& v) const {
    uint8_t b[4];
    if (!read_at(offset, b, 4)) return false;
    v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return true;
}

bool MemorySource::read_at(uint64_t offset, void* dst, size_t n) const {
    // Subtracting from m_size rather than adding offset + n avoids wraparound, and offset ==
    // m_size with n == 0 succeeds.
    if (offset > m_size || n > m_size - offset) return false;
    if (n) std::memcpy(dst, m_data + offset, n);
    return true;
}
