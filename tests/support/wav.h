// WAV files made in code: a tone in every format that voices and users' recordings
// use (16-bit and 8-bit PCM, IMA ADPCM, MS ADPCM, a-law, mu-law), mono or stereo,
// at any rate. The encoders are small and plain; they need not be good, only valid.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace wav {

using Bytes = std::vector<uint8_t>;
using Frames = std::vector<int16_t>;  // interleaved samples

enum class Format { Pcm16, Pcm8, ImaAdpcm, MsAdpcm, ALaw, MuLaw };

// Covers all six formats; the trailing "?" is reached only for a value cast into the enum from
// outside that set.
inline const char* format_name(Format f) {
    switch (f) {
        case Format::Pcm16: return "Pcm16";
        case Format::Pcm8: return "Pcm8";
        case Format::ImaAdpcm: return "ImaAdpcm";
        case Format::MsAdpcm: return "MsAdpcm";
        case Format::ALaw: return "ALaw";
        case Format::MuLaw: return "MuLaw";
    }
    return "?";
}

// A sine tone, the same in every channel. `amplitude` is a fraction of full scale.
inline Frames tone(int rate, int channels, double seconds, double hz = 440.0, double amplitude = 0.5) {
    // Rounds seconds × rate to whole frames, so 0.5 s at 22050 Hz gives 11025 frames, and the
    // buffer holds frames × channels interleaved samples.
    const size_t frames = size_t(std::lround(seconds * rate));
    Frames out(frames * size_t(channels));
    const double twoPi = 6.283185307179586;
    for (size_t i = 0; i < frames; ++i) {
        // Scaling by 32767 keeps an amplitude of 1.0 inside int16; the one value is then copied
        // into every channel slot of the frame.
        const auto v = int16_t(std::lround(amplitude * 32767.0 * std::sin(twoPi * hz * double(i) / rate)));
        for (int c = 0; c < channels; ++c) out[i * size_t(channels) + size_t(c)] = v;
    }
    return out;
}

namespace detail {

// Little-endian, as RIFF stores every number.
inline void put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Appends exactly four characters, so `id` must have at least four.
inline void put_id(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }
inline int16_t clamp16(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

// G.711, after the classic public-domain reference code.
inline uint8_t alaw(int16_t pcm) {
    static const int segEnd[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
    // The sample is reduced to its top 13 bits; a negative v becomes -v-1 so that -1 encodes like
    // 0 with the other sign mask.
    int v = pcm >> 3;
    int mask = 0xD5;
    if (v < 0) {
        mask = 0x55;
        v = -v - 1;
    }
    int seg = 0;
    while (seg < 8 && v > segEnd[seg]) ++seg;
    if (seg >= 8) return uint8_t(0x7F ^ mask);
    int a = seg << 4;
    // The low four bits are the mantissa: the two lowest segments share one step (v >> 1), each
    // higher segment shifts by seg.
    a |= (seg < 2 ? (v >> 1) : (v >> seg)) & 0xF;
    return uint8_t(a ^ mask);
}

inline uint8_t mulaw(int16_t pcm) {
    static const int segEnd[8] = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
    const int kBias = 0x84, kClip = 8159;
    // Works on the top 14 bits; the magnitude is clipped and biased before the segment search, and
    // the mantissa below is shifted by seg + 1.
    int v = pcm >> 2;
    int mask = 0xFF;
    if (v < 0) {
        v = -v;
        mask = 0x7F;
    }
    v = std::min(v, kClip) + (kBias >> 2);
    int seg = 0;
    while (seg < 8 && v > segEnd[seg]) ++seg;
    if (seg >= 8) return uint8_t(0x7F ^ mask);
    return uint8_t(((seg << 4) | ((v >> (seg + 1)) & 0xF)) ^ mask);
}

struct ImaState {
    int pred = 0;
    int index = 0;
};

// Returns a 4-bit code, bit 8 the sign and bits 4, 2, 1 the magnitude, e.g. step 7 and diff 10
// give 4|2 = 6 and a delta of 10.
inline uint8_t ima_nibble(ImaState& s, int sample) {
    static const int kIndex[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    static const int kStep[89] = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
        31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
        130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
        544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
        2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
        9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    int step = kStep[s.index];
    int diff = sample - s.pred;
    uint8_t code = 0;
    if (diff < 0) {
        code = 8;
        diff = -diff;
    }
    int delta = step >> 3;
    // Each bit tested adds its share of step to delta, starting from step/8, so delta is what a
    // decoder rebuilds from the code.
    if (diff >= step) { code |= 4; diff -= step; delta += step; }
    if (diff >= step >> 1) { code |= 2; diff -= step >> 1; delta += step >> 1; }
    if (diff >= step >> 2) { code |= 1; delta += step >> 2; }
    // The predictor moves by the quantised delta, not to the true sample, keeping the encoder in
    // step with a decoder.
    s.pred = clamp16(s.pred + ((code & 8) ? -delta : delta));
    // The index adapts by kIndex and stays within 0..88, the 89 entries of kStep.
    s.index = std::clamp(s.index + kIndex[code], 0, 88);
    return code;
}

// Frame f, channel c of `pcm`, holding the last frame past the end (block padding).
inline int at(const Frames& pcm, int channels, size_t f, int c) {
    // Needs channels > 0 and at least one frame; callers reach it only inside loops over existing
    // frames, so frames - 1 does not wrap.
    const size_t frames = pcm.size() / size_t(channels);
    return pcm[std::min(f, frames - 1) * size_t(channels) + size_t(c)];
}

// IMA ADPCM: per channel a 4-byte header (first sample, step index), then groups of
// 8 samples per channel, 4 bytes each, channels interleaved group by group. The last
// block holds only the groups it needs.
inline Bytes ima_encode(const Frames& pcm, int channels, int blockAlign, int& samplesPerBlock) {
    const int header = 4 * channels;
    // One sample sits in the header, two per data byte: blockAlign 512 mono gives (512 - 4) × 8 /
    // 4 + 1 = 1017 samples per block.
    samplesPerBlock = (blockAlign - header) * 8 / (4 * channels) + 1;
    const size_t frames = pcm.size() / size_t(channels);
    // The states live across blocks, so each block header carries the step index reached so far
    // while pred restarts at the block's first sample.
    std::vector<ImaState> st(static_cast<size_t>(channels));
    Bytes out;
    for (size_t first = 0; first < frames; first += size_t(samplesPerBlock)) {
        const size_t inBlock = std::min(frames - first, size_t(samplesPerBlock));
        for (int c = 0; c < channels; ++c) {
            st[size_t(c)].pred = at(pcm, channels, first, c);
            put16(out, uint16_t(st[size_t(c)].pred));
            out.push_back(uint8_t(st[size_t(c)].index));
            out.push_back(0);
        }
        // Groups of eight follow the header sample: a full block of 1017 needs (1016 + 7) / 8 =
        // 127 groups; a short last block of 10 frames needs 2, padded through at().
        const size_t groups = (inBlock - 1 + 7) / 8;
        for (size_t g = 0; g < groups; ++g)
            for (int c = 0; c < channels; ++c)
                for (int k = 0; k < 4; ++k) {
                    // Frames first + 1 onward; each group byte holds two consecutive samples, the
                    // earlier in the low nibble.
                    const size_t f = first + 1 + g * 8 + size_t(k) * 2;
                    const uint8_t lo = ima_nibble(st[size_t(c)], at(pcm, channels, f, c));
                    const uint8_t hi = ima_nibble(st[size_t(c)], at(pcm, channels, f + 1, c));
                    out.push_back(uint8_t(lo | (hi << 4)));
                }
    }
    return out;
}

// These seven pairs are both tried for each block and written into the MS ADPCM fmt extra bytes.
constexpr int kMsCoef[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

struct MsState {
    int coef1 = 0, coef2 = 0;
    int delta = 16;
    int s1 = 0, s2 = 0;  // previous and the one before
};

inline uint8_t ms_nibble(MsState& s, int sample) {
    static const int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
    // Coefficients are scaled by 256; predictor 0 (256, 0) simply repeats the previous sample.
    const int pred = (s.s1 * s.coef1 + s.s2 * s.coef2) / 256;
    const int err = sample - pred;
    // The error is rounded to the nearest multiple of delta, then clamped to the signed 4-bit
    // range -8..7.
    int code = err >= 0 ? (err + s.delta / 2) / s.delta : -((-err + s.delta / 2) / s.delta);
    code = std::clamp(code, -8, 7);
    const int value = clamp16(pred + code * s.delta);
    const uint8_t nibble = uint8_t(code & 0xF);
    // The two's-complement nibble selects the adaptation, e.g. code -1 is nibble 0xF and scales
    // delta by 230/256; delta never falls below 16.
    s.delta = std::max(16, s.delta * kAdapt[nibble] / 256);
    s.s2 = s.s1;
    s.s1 = value;
    return nibble;
}

// MS ADPCM: per block, predictor indices, deltas, then the second and the first
// sample of every channel; then a nibble per sample (high nibble first), channels
// interleaved. Each block and channel takes the predictor with the least error.
inline Bytes ms_encode(const Frames& pcm, int channels, int blockAlign, int& samplesPerBlock) {
    const int header = 7 * channels;
    // Two samples sit in the header, two per data byte: blockAlign 512 mono gives (512 - 7) × 8 /
    // 4 + 2 = 1012.
    samplesPerBlock = (blockAlign - header) * 8 / (4 * channels) + 2;
    const size_t frames = pcm.size() / size_t(channels);
    Bytes out;
    for (size_t first = 0; first < frames; first += size_t(samplesPerBlock)) {
        const size_t inBlock = std::min(frames - first, size_t(samplesPerBlock));
        // Unlike IMA, MS state starts fresh in every block from its two header samples.
        std::vector<MsState> st(static_cast<size_t>(channels));
        std::vector<uint8_t> predictor(static_cast<size_t>(channels));
        for (int c = 0; c < channels; ++c) {
            const int x0 = at(pcm, channels, first, c), x1 = at(pcm, channels, first + 1, c);
            // The initial delta is the jump between the first two samples, at least 16.
            const int delta = std::max(16, std::abs(x1 - x0));
            double best = std::numeric_limits<double>::max();
            // Each predictor is trial-encoded over the whole block and scored by squared
            // reconstruction error; the strict < keeps the lowest index on ties.
            for (int p = 0; p < 7; ++p) {
                MsState t{kMsCoef[p][0], kMsCoef[p][1], delta, x1, x0};
                double err = 0;
                for (size_t f = first + 2; f < first + inBlock; ++f) {
                    ms_nibble(t, at(pcm, channels, f, c));
                    const double d = double(t.s1 - at(pcm, channels, f, c));
                    err += d * d;
                }
                if (err < best) {
                    best = err;
                    predictor[size_t(c)] = uint8_t(p);
                }
            }
            st[size_t(c)] = MsState{kMsCoef[predictor[size_t(c)]][0], kMsCoef[predictor[size_t(c)]][1], delta, x1, x0};
        }
        for (int c = 0; c < channels; ++c) out.push_back(predictor[size_t(c)]);
        for (int c = 0; c < channels; ++c) put16(out, uint16_t(st[size_t(c)].delta));
        // s1 is the block's second sample and s2 its first, so the header stores them in that
        // order.
        for (int c = 0; c < channels; ++c) put16(out, uint16_t(st[size_t(c)].s1));
        for (int c = 0; c < channels; ++c) put16(out, uint16_t(st[size_t(c)].s2));
        std::vector<uint8_t> nibbles;
        for (size_t f = first + 2; f < first + inBlock; ++f)
            for (int c = 0; c < channels; ++c) nibbles.push_back(ms_nibble(st[size_t(c)], at(pcm, channels, f, c)));
        // An odd count, e.g. one channel with an odd number of coded frames, gets a zero nibble to
        // fill the last byte.
        if (nibbles.size() % 2) nibbles.push_back(0);
        for (size_t i = 0; i < nibbles.size(); i += 2) out.push_back(uint8_t((nibbles[i] << 4) | nibbles[i + 1]));
    }
    return out;
}

}  // namespace detail

struct Options {
    int blockAlign = 0;  // ADPCM block size; 0 picks the usual one for the rate
    bool fact = true;    // ADPCM: a fact chunk with the exact frame count
};

// A complete WAV file holding `pcm` (interleaved, `channels` wide) in format `f`.
inline Bytes encode(Format f, int rate, int channels, const Frames& pcm, Options opt = {}) {
    using namespace detail;
    const size_t frames = pcm.size() / size_t(channels);
    // With no blockAlign given, 22050 Hz mono gets 256 × 1 × 2 = 512 and 8000 Hz gets 256.
    const int blockAlign = opt.blockAlign ? opt.blockAlign : 256 * channels * std::max(1, rate / 11025);
    // Defaults describe 16-bit PCM; each case overrides what differs.
    uint16_t tag = 1, bits = 16, align = uint16_t(2 * channels);
    Bytes data, extra;
    int samplesPerBlock = 0;
    switch (f) {
        case Format::Pcm16:
            for (int16_t s : pcm) put16(data, uint16_t(s));
            break;
        case Format::Pcm8:
            bits = 8;
            align = uint16_t(channels);
            // Unsigned 8-bit with an offset: -32768 becomes 0 and 32767 becomes 255.
            for (int16_t s : pcm) data.push_back(uint8_t((s >> 8) + 128));
            break;
        case Format::ALaw:
        case Format::MuLaw:
            tag = f == Format::ALaw ? 6 : 7;
            bits = 8;
            align = uint16_t(channels);
            for (int16_t s : pcm) data.push_back(f == Format::ALaw ? alaw(s) : mulaw(s));
            // A zero extra size, so the fmt chunk is 18 bytes instead of the 16 of plain PCM.
            put16(extra, 0);
            break;
        case Format::ImaAdpcm:
            tag = 0x11;
            bits = 4;
            align = uint16_t(blockAlign);
            data = ima_encode(pcm, channels, blockAlign, samplesPerBlock);
            put16(extra, 2);
            put16(extra, uint16_t(samplesPerBlock));
            break;
        case Format::MsAdpcm:
            tag = 2;
            bits = 4;
            align = uint16_t(blockAlign);
            data = ms_encode(pcm, channels, blockAlign, samplesPerBlock);
            // Extra size 32: samples per block (2), coefficient count (2) and seven pairs of 2 + 2
            // bytes (28).
            put16(extra, 32);
            put16(extra, uint16_t(samplesPerBlock));
            put16(extra, 7);
            for (const auto& c : kMsCoef) {
                put16(extra, uint16_t(c[0]));
                put16(extra, uint16_t(c[1]));
            }
            break;
    }
    // ADPCM derives the rate from blocks, e.g. 22050 × 512 / 1017 = 11100 bytes per second for
    // IMA; the other formats use rate × align.
    const uint32_t byteRate =
        samplesPerBlock ? uint32_t(uint64_t(rate) * uint64_t(blockAlign) / uint64_t(samplesPerBlock))
                        : uint32_t(rate) * align;

    Bytes fmt;
    put16(fmt, tag);
    put16(fmt, uint16_t(channels));
    put32(fmt, uint32_t(rate));
    put32(fmt, byteRate);
    put16(fmt, align);
    put16(fmt, bits);
    fmt.insert(fmt.end(), extra.begin(), extra.end());

    Bytes body;
    put_id(body, "WAVE");
    put_id(body, "fmt ");
    put32(body, uint32_t(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    // samplesPerBlock is nonzero only for the two ADPCM formats, so PCM and G.711 files never get
    // a fact chunk.
    if (samplesPerBlock && opt.fact) {
        put_id(body, "fact");
        put32(body, 4);
        put32(body, uint32_t(frames));
    }
    put_id(body, "data");
    put32(body, uint32_t(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    // The pad byte keeps chunks even-aligned but is not counted in the data length above.
    if (data.size() % 2) body.push_back(0);

    Bytes file;
    put_id(file, "RIFF");
    // The RIFF size counts everything after its own field, "WAVE" included.
    put32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Offset of the first byte of the data chunk's content (after its 8-byte header).
inline size_t data_offset(const Bytes& file) {
    // Skips the 12-byte RIFF header and "WAVE" id, then walks the chunks.
    size_t off = 12;
    while (off + 8 <= file.size()) {
        const uint32_t len = uint32_t(file[off + 4]) | (uint32_t(file[off + 5]) << 8) |
                             (uint32_t(file[off + 6]) << 16) | (uint32_t(file[off + 7]) << 24);
        if (std::string(file.begin() + long(off), file.begin() + long(off) + 4) == "data") return off + 8;
        // A chunk of odd length is followed by one pad byte, which the step skips.
        off += 8 + len + (len & 1);
    }
    // 0 when no complete chunk header named "data" is found.
    return 0;
}

}  // namespace wav
