// The one walk over the chunks of a RIFF/WAVE file, for the sound layer and the
// conversion alike. Every length is checked by subtraction against what the source
// holds, so no claimed length can make a reader go past the end or overflow; what
// each reader does with the chunks (which ones count, what is refused) is its own.
#pragma once
#include <cstdint>
#include <cstring>

#include "base/byte_source.h"

struct RiffChunk {
    char id[4] = {};
    uint64_t at = 0;       // its 8-byte header
    uint64_t body = 0;     // its first byte of content
    uint32_t claimed = 0;  // the length its header states
    uint32_t length = 0;   // the same, cut to what the source holds
    // Its claim reaches the end of the source (or past it): no chunk follows.
    bool last = false;

    bool is(const char (&fourcc)[5]) const { return std::memcmp(id, fourcc, 4) == 0; }
    bool cut() const { return length < claimed; }
};

class RiffChunks {
public:
    static constexpr uint64_t kHeaderSize = 12;  // "RIFF", the size, "WAVE"
    static constexpr uint64_t kChunkHeaderSize = 8;

    // Reads the RIFF header of `source`, which must outlive the walk.
    explicit RiffChunks(const ByteSource& source);

    // The source begins with "RIFF" and the form type "WAVE".
    bool is_wave() const { return m_wave; }
    // The next chunk in file order (chunks are word aligned: an odd length is followed
    // by a pad byte). False when no whole chunk header is left, or when one cannot be
    // read: then failed() is true.
    bool next(RiffChunk& chunk);
    bool failed() const { return m_failed; }

private:
    const ByteSource& m_source;
    uint64_t m_next = kHeaderSize;
    bool m_wave = false;
    bool m_done = false;
    bool m_failed = false;
};
