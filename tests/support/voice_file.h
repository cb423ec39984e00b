// Voice files built in code from a few header fields, sentence lists and sample
// bytes, and little-endian byte helpers. Free of any test framework: the tests, the
// fuzz seeds and the benchmarks build their voices with it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, size_t off, uint16_t v) {
    if (b.size() < off + 2) b.resize(off + 2);
    b[off] = uint8_t(v);
    b[off + 1] = uint8_t(v >> 8);
}

inline void put32(Bytes& b, size_t off, uint32_t v) {
    if (b.size() < off + 4) b.resize(off + 4);
    for (int i = 0; i < 4; ++i) b[off + i] = uint8_t(v >> (8 * i));
}

inline uint32_t get32(const Bytes& b, size_t off) {
    return uint32_t(b.at(off)) | (uint32_t(b.at(off + 1)) << 8) | (uint32_t(b.at(off + 2)) << 16) |
           (uint32_t(b.at(off + 3)) << 24);
}

// A voice file described by its fields. build() lays it out canonically:
// header (sentence table at 20, index lists from 796 on), sample table, samples
// back to back. Tests that need a malformed file edit the bytes afterwards.
struct Voice {
    uint32_t tatoo = 171057200;  // Deutsch
    int16_t headerSize = 1356;
    uint8_t langId = 1;
    uint8_t lead[8] = {'G', 'A', 'R', 'M', 'I', 'N', 0x01, 0x02};  // bytes 0-7, carried over
    uint32_t reserved12 = 0xA1B2C3D4;                              // bytes 12-15, carried over
    uint8_t byte19 = 0x5A;                                         // carried over
    std::vector<std::vector<uint16_t>> sentences;                  // slot s -> sample indices
    std::vector<Bytes> samples;                                    // sample number n is samples[n - 1]

    // n samples of distinct content and length (sample k: k + 10 bytes of value k).
    static Voice German(size_t n = 110) {
        Voice v;
        for (size_t k = 1; k <= n; ++k) v.samples.push_back(Bytes(k + 10, uint8_t(k)));
        return v;
    }

    Bytes header() const {
        Bytes b(size_t(headerSize), 0);
        std::copy(lead, lead + 8, b.begin());
        put32(b, 8, tatoo);
        put32(b, 12, reserved12);
        put16(b, 16, uint16_t(headerSize));
        b[18] = langId;
        b[19] = byte19;
        size_t listAt = 796;
        for (size_t s = 0; s < sentences.size() && s < 194; ++s) {
            put16(b, 20 + 4 * s, uint16_t(sentences[s].size()));
            put16(b, 22 + 4 * s, uint16_t(listAt));
            for (uint16_t v : sentences[s]) {
                put16(b, listAt, v);
                listAt += 2;
            }
        }
        if (b.size() != size_t(headerSize)) {
            // A fixture that asks for more than its header holds is a mistake in the test itself.
            std::fprintf(stderr, "voice fixture: sentence lists do not fit a header of %d bytes\n", int(headerSize));
            std::abort();
        }
        return b;
    }

    Bytes build() const {
        Bytes b = header();
        uint32_t offset = uint32_t(headerSize) + 8 * uint32_t(samples.size());
        for (const Bytes& s : samples) {
            Bytes e(8);
            put32(e, 0, offset);
            put32(e, 4, uint32_t(s.size()));
            b.insert(b.end(), e.begin(), e.end());
            offset += uint32_t(s.size());
        }
        for (const Bytes& s : samples) b.insert(b.end(), s.begin(), s.end());
        return b;
    }

    // The header image an import writes: the first HeaderSize + 8 bytes.
    Bytes image() const {
        Bytes b = build();
        b.resize(size_t(headerSize) + 8);
        return b;
    }
};

}  // namespace fixtures
