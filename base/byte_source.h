// Random-access reading of outside data (a voice file, a header image, a WAV), from
// memory or from disk. Every reader of outside data goes through this: a read either
// delivers all the bytes asked for or fails, and never reaches past the end.
#pragma once
#include <cstddef>
#include <cstdint>

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t size() const = 0;
    // Reads exactly `n` bytes at `offset`; false (and nothing promised in `dst`)
    // when the range is not wholly inside the source or the read fails.
    virtual bool read_at(uint64_t offset, void* dst, size_t n) const = 0;

    // Little-endian helpers; false when out of range.
    bool u8(uint64_t offset, uint8_t& v) const;
    bool u16(uint64_t offset, uint16_t& v) const;
    bool u32(uint64_t offset, uint32_t& v) const;
};

class MemorySource : public ByteSource {
public:
    MemorySource(const void* data, size_t size)
        : m_data(static_cast<const uint8_t*>(data)), m_size(data ? size : 0) {}
    uint64_t size() const override { return m_size; }
    bool read_at(uint64_t offset, void* dst, size_t n) const override;

private:
    const uint8_t* m_data;
    size_t m_size;
};
