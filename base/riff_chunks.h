// The one walk over the chunks of a RIFF/WAVE file. Every length is checked by
// subtraction against what the source holds, so no claimed length can make a reader
// go past the end or overflow; what each reader does with the chunks (which ones
// count, what is refused) is its own.
//
// The walk ends at the end of the RIFF form as its header states it. Streaming
// writers leave that size as 0, as a placeholder, or too large; a size that cannot
// even hold the form type, or that reaches past the file, means the file's end. A
// chunk whose header lies inside the form is read as far as the file holds it, so a
// form size that is too small never hides sound data it merely failed to count.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/byte_source.h"

struct RiffChunk {
    char id[4] = {};
    uint64_t at = 0;       // its 8-byte header
    uint64_t body = 0;     // its first byte of content
    uint32_t claimed = 0;  // the length its header states
    uint32_t length = 0;   // the same, cut to what the source holds
    // Its claim reaches the end of the form (or past it): no chunk follows.
    bool last = false;

    bool is(const char (&fourcc)[5]) const { return std::memcmp(id, fourcc, 4) == 0; }
    bool cut() const { return length < claimed; }
};

class RiffChunks {
public:
    static constexpr uint64_t kHeaderSize = 12;  // "RIFF", the size, "WAVE"
    static constexpr uint64_t kChunkHeaderSize = 8;
    // Chunks a walk visits at most: a real WAV has a handful, and a file of zeros
    // after its header would otherwise be millions of empty chunks.
    static constexpr int kMaxChunks = 10000;

    // Reads the RIFF header of `source`, which must outlive the walk.
    explicit RiffChunks(const ByteSource& source);

    // The source begins with "RIFF" and the form type "WAVE".
    bool is_wave() const { return m_wave; }
    // Where the walk ends: the form's end, or the source's.
    uint64_t end() const { return m_end; }
    // The next chunk in file order (chunks are word aligned: an odd length is followed
    // by a pad byte). False when no whole chunk header is left in the form, when
    // kMaxChunks have been visited (then too_many() is true), or when one cannot be
    // read (then failed() is true).
    bool next(RiffChunk& chunk);
    bool failed() const { return m_failed; }
    bool too_many() const { return m_tooMany; }

private:
    // Copies the chunk header at `at` into `h`, reading the source a block at a time.
    bool header_at(uint64_t at, uint8_t* h);

    const ByteSource& m_source;
    uint64_t m_size = 0, m_end = 0;
    uint64_t m_next = kHeaderSize;
    int m_visited = 0;
    bool m_wave = false;
    bool m_done = false;
    bool m_failed = false;
    bool m_tooMany = false;
    std::vector<uint8_t> m_block;  // bytes of the source from m_blockAt
    uint64_t m_blockAt = 0;
};
