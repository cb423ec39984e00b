/*
 * Turns the data of a WAV file into interleaved float samples, with full scale at 1.0 for PCM and
 * ADPCM, and counts the frames a layout holds. can_decode_wav gates decode_wav_piece, which does
 * nothing for a format it refuses; the ADPCM codecs go to their own decoders, while PCM and float
 * are converted here.
 */
#include "convert/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "convert/ima_adpcm.h"
#include "convert/ms_adpcm.h"

namespace {

// Bytes are assembled little-endian, then shifted up and back down to sign-extend: width 2, bytes
// FF FF give 0xFFFF, then 0xFFFF0000, then -1.
int32_t signed_le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k) v |= uint32_t(p[k]) << (8 * k);
    // Sign-extend from the top bit of the stored width.
    const int shift = 32 - 8 * bytes;
    return int32_t(v << shift) >> shift;
}

}  // namespace

// PCM follows the same rule as can_write without its rate and channel limits; float must be
// 32-bit; ADPCM needs its block decoder to report a positive frame count per block.
bool can_decode_wav(const WavFormat& f) {
    if (f.channels < 1) return false;
    switch (f.codec) {
        case WavCodec::Pcm:
            return (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32) &&
                   f.blockAlign == f.channels * f.bits / 8;
        case WavCodec::Float: return f.bits == 32 && f.blockAlign == 4 * f.channels;
        case WavCodec::ImaAdpcm: return f.bits == 4 && ima_samples_per_block(f.blockAlign, f.channels) > 0;
        case WavCodec::MsAdpcm: return f.bits == 4 && ms_samples_per_block(f.blockAlign, f.channels) > 0;
        default: return false;
    }
}

bool wav_is_adpcm(const WavFormat& f) { return f.codec == WavCodec::ImaAdpcm || f.codec == WavCodec::MsAdpcm; }

// Frames in one block for ADPCM; one frame per block-align unit otherwise.
size_t wav_frames_per_unit(const WavFormat& f) {
    if (f.codec == WavCodec::ImaAdpcm) return size_t(std::max(0, ima_samples_per_block(f.blockAlign, f.channels)));
    if (f.codec == WavCodec::MsAdpcm) return size_t(ms_samples_per_block(f.blockAlign, f.channels));
    return 1;
}

double wav_frame_count(const WavLayout& layout) {
    const WavFormat& f = layout.format;
    if (!layout.hasData || f.blockAlign < 1) return 0;
    // PCM and float count whole frames: 1001 bytes of 16-bit mono give 500.
    if (!wav_is_adpcm(f)) return double(layout.dataSize / uint64_t(f.blockAlign));
    // A partial last ADPCM block counts in full (1000 bytes of 512-byte blocks make 2), then the
    // "fact" count, when given, caps it.
    const double blocks = std::ceil(double(layout.dataSize) / f.blockAlign);
    const double frames = blocks * wav_frames_per_unit(f);
    return layout.factFrames ? std::min(frames, double(layout.factFrames)) : frames;
}

// Appends to `out` and never clears it; a `maxFrames` of 0 sets no limit.
void decode_wav_piece(const uint8_t* data, size_t bytes, const WavFormat& f, size_t maxFrames,
                      std::vector<float>& out) {
    if (!can_decode_wav(f)) return;
    if (f.codec == WavCodec::MsAdpcm) {
        ms_adpcm_decode(data, bytes, f.channels, f.blockAlign, maxFrames, out);
        return;
    }
    if (f.codec == WavCodec::ImaAdpcm) {
        const std::vector<int16_t> pcm = ima_adpcm_decode(data, bytes, f.channels, f.blockAlign, maxFrames);
        out.reserve(out.size() + pcm.size());
        for (int16_t v : pcm) out.push_back(float(v) / 32768.0f);
        return;
    }
    // A trailing partial frame is dropped.
    size_t frames = bytes / size_t(f.blockAlign);  // whole frames only
    if (maxFrames) frames = std::min(frames, maxFrames);
    const size_t count = frames * size_t(f.channels);
    const size_t width = size_t(f.bits / 8);
    const size_t at = out.size();
    out.resize(at + count);
    float* to = out.data() + at;
    if (f.codec == WavCodec::Float) {
        std::memcpy(to, data, count * 4);  // little-endian floats on a little-endian machine
        return;
    }
    switch (f.bits) {
        case 8:  // unsigned, 128 is silence
            // 0 becomes -1.0 and 255 becomes 127/128.
            for (size_t i = 0; i < count; ++i) to[i] = float(int(data[i]) - 128) / 128.0f;
            break;
        case 16:
            for (size_t i = 0; i < count; ++i) to[i] = float(signed_le(data + 2 * i, 2)) / 32768.0f;
            break;
        default: {
            // 2^(bits-1): 8388608 for 24 bits, 2147483648 for 32; can_decode_wav lets no other
            // width reach here.
            const double full = std::ldexp(1.0, f.bits - 1);
            for (size_t i = 0; i < count; ++i) to[i] = float(signed_le(data + width * i, int(width)) / full);
        }
    }
}
