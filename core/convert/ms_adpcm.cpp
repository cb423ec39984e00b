#include "convert/ms_adpcm.h"

#include <algorithm>

namespace {

// The seven predictors every MS ADPCM file states in its "fmt " chunk.
constexpr int kCoef[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
constexpr int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
constexpr int kHeaderBytesPerChannel = 7;  // predictor, delta, two samples
constexpr int kMinDelta = 16;

int16_t s16(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }

struct Channel {
    int coef1 = 0, coef2 = 0, delta = kMinDelta;
    int s1 = 0, s2 = 0;  // the last sample and the one before

    int Next(int nibble) {
        const int pred = (s1 * coef1 + s2 * coef2) / 256;
        const int code = nibble >= 8 ? nibble - 16 : nibble;
        const int value = std::clamp(pred + code * delta, -32768, 32767);
        delta = std::max(kMinDelta, delta * kAdapt[nibble] / 256);
        s2 = s1;
        s1 = value;
        return value;
    }
};

}  // namespace

int ms_samples_per_block(int blockAlign, int channels) {
    const int header = kHeaderBytesPerChannel * channels;
    if (channels < 1 || blockAlign <= header) return 0;
    return (blockAlign - header) * 2 / channels + 2;
}

void ms_adpcm_decode(const uint8_t* data, size_t size, int channels, int blockAlign, size_t maxFrames,
                     std::vector<float>& out) {
    const size_t ch = size_t(channels), header = kHeaderBytesPerChannel * ch;
    if (ms_samples_per_block(blockAlign, channels) == 0) return;
    size_t made = 0;
    const auto room = [&] { return maxFrames == 0 || made < maxFrames; };
    std::vector<Channel> st(ch);
    for (size_t at = 0; at < size && room(); at += size_t(blockAlign)) {
        const size_t bytes = std::min(size - at, size_t(blockAlign));
        if (bytes < header) break;  // not even the block's header: nothing to decode
        const uint8_t* b = data + at;
        bool valid = true;
        for (size_t c = 0; c < ch; ++c) {
            const uint8_t predictor = b[c];
            if (predictor >= 7) valid = false;
            st[c] = Channel{kCoef[std::min<int>(predictor, 6)][0], kCoef[std::min<int>(predictor, 6)][1],
                            std::max<int>(kMinDelta, s16(b + ch + 2 * c)), s16(b + 3 * ch + 2 * c),
                            s16(b + 5 * ch + 2 * c)};
        }
        if (!valid) break;  // no predictor: the rest is not MS ADPCM
        // The header holds the block's first two frames, the earlier one last.
        for (const bool later : {false, true}) {
            if (!room()) break;
            for (size_t c = 0; c < ch; ++c) out.push_back(float(later ? st[c].s1 : st[c].s2) / 32768.0f);
            ++made;
        }
        // Then a nibble a sample, high nibble first, channels taking turns: whole frames only.
        const size_t nibbles = (bytes - header) * 2;
        for (size_t n = 0; n + ch <= nibbles && room(); n += ch) {
            for (size_t c = 0; c < ch; ++c) {
                const size_t k = n + c;
                const uint8_t byte = b[header + k / 2];
                const int nibble = k % 2 == 0 ? byte >> 4 : byte & 0xF;
                out.push_back(float(st[c].Next(nibble)) / 32768.0f);
            }
            ++made;
        }
    }
}
