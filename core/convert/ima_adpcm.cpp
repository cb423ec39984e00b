#include "convert/ima_adpcm.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kIndexAdjust[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kStepSize[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kHeaderBytesPerChannel = 4;
constexpr int kSamplesPerGroup = 8;

struct Channel {
    int predicted = 0;
    int index = 0;

    // The nibble whose decoded value comes nearest `sample`; the state follows the
    // decoder exactly, so encoder and decoder never drift apart.
    uint8_t encode(int sample) {
        const int step = kStepSize[index];
        int diff = sample - predicted;
        uint8_t code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        // The decoder's delta: step/8 plus step, step/2, step/4 for bits 2, 1, 0.
        int delta = step >> 3;
        if (diff >= step) {
            code |= 4;
            diff -= step;
            delta += step;
        }
        if (diff >= step >> 1) {
            code |= 2;
            diff -= step >> 1;
            delta += step >> 1;
        }
        if (diff >= step >> 2) {
            code |= 1;
            delta += step >> 2;
        }
        predicted = std::clamp(predicted + ((code & 8) ? -delta : delta), -32768, 32767);
        index = std::clamp(index + kIndexAdjust[code], 0, 88);
        return code;
    }

    int decode(uint8_t code) {
        const int step = kStepSize[index];
        int delta = step >> 3;
        if (code & 4) delta += step;
        if (code & 2) delta += step >> 1;
        if (code & 1) delta += step >> 2;
        predicted = std::clamp(predicted + ((code & 8) ? -delta : delta), -32768, 32767);
        index = std::clamp(index + kIndexAdjust[code], 0, 88);
        return predicted;
    }
};

}  // namespace

int ima_samples_per_block(int blockAlign, int channels) {
    if (channels < 1 || blockAlign < kHeaderBytesPerChannel * channels) return 0;
    return (blockAlign - kHeaderBytesPerChannel * channels) * 2 / channels + 1;
}

std::vector<uint8_t> ima_adpcm_encode(const int16_t* pcm, size_t frames, int channels, int blockAlign) {
    std::vector<uint8_t> out;
    const int perBlock = ima_samples_per_block(blockAlign, channels);
    if (perBlock < 1 || frames == 0) return out;
    const size_t ch = size_t(channels);
    auto sample = [&](size_t f, size_t c) -> int { return f < frames ? pcm[f * ch + c] : 0; };
    std::vector<Channel> state(ch);
    const size_t blocks = (frames + size_t(perBlock) - 1) / size_t(perBlock);
    out.reserve(blocks * size_t(blockAlign));
    const size_t groups = size_t(perBlock - 1) / kSamplesPerGroup;
    for (size_t b = 0; b < blocks; ++b) {
        const size_t first = b * size_t(perBlock);
        for (size_t c = 0; c < ch; ++c) {
            // The header sample is stored exactly; the step index carries over from the last block.
            Channel& s = state[c];
            s.predicted = sample(first, c);
            const uint16_t v = uint16_t(int16_t(s.predicted));
            out.push_back(uint8_t(v));
            out.push_back(uint8_t(v >> 8));
            out.push_back(uint8_t(s.index));
            out.push_back(0);
        }
        for (size_t g = 0; g < groups; ++g)
            for (size_t c = 0; c < ch; ++c)
                for (size_t k = 0; k < kSamplesPerGroup; k += 2) {
                    const size_t f = first + 1 + g * kSamplesPerGroup + k;
                    const uint8_t lo = state[c].encode(sample(f, c));
                    const uint8_t hi = state[c].encode(sample(f + 1, c));
                    out.push_back(uint8_t(lo | (hi << 4)));
                }
    }
    return out;
}

std::vector<int16_t> ima_adpcm_decode(const uint8_t* data, size_t size, int channels, int blockAlign,
                                      size_t maxFrames) {
    std::vector<int16_t> out;
    const size_t ch = size_t(std::max(channels, 0)), header = kHeaderBytesPerChannel * ch, group = 4 * ch;
    if (ch == 0 || blockAlign <= 0 || size_t(blockAlign) < header) return out;
    // Frames of every block, the last one as far as its whole groups go.
    auto framesIn = [&](size_t bytes) { return bytes < header ? 0 : 1 + (bytes - header) / group * kSamplesPerGroup; };
    const size_t whole = size / size_t(blockAlign);
    size_t total = whole * framesIn(size_t(blockAlign)) + framesIn(size % size_t(blockAlign));
    if (maxFrames) total = std::min(total, maxFrames);
    out.resize(total * ch);
    int16_t* to = out.data();
    int16_t* const end = to + out.size();
    std::vector<Channel> state(ch);
    for (size_t at = 0; size - at >= header && to < end;) {
        const size_t block = std::min(size - at, size_t(blockAlign));
        const uint8_t* p = data + at;
        for (size_t c = 0; c < ch; ++c) {
            state[c].predicted = int16_t(uint16_t(p[4 * c] | (p[4 * c + 1] << 8)));
            state[c].index = std::min<int>(p[4 * c + 2], 88);
            to[c] = int16_t(state[c].predicted);
        }
        to += ch;
        // Whole groups only: 8 samples of every channel, 4 bytes each, channels taking turns.
        for (size_t g = header; block - g >= group && to < end; g += group) {
            const size_t room = std::min<size_t>(kSamplesPerGroup, size_t(end - to) / ch);
            for (size_t c = 0; c < ch; ++c) {
                const uint8_t* q = p + g + 4 * c;
                for (size_t k = 0; k < room; ++k) {
                    const uint8_t b = q[k / 2];
                    to[k * ch + c] = int16_t(state[c].decode(k % 2 ? b >> 4 : b & 0x0F));
                }
            }
            to += room * ch;
        }
        at += block;
    }
    return out;
}
