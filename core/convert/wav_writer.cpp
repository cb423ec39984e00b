#include "convert/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "convert/ima_adpcm.h"
#include "base/translate.h"

namespace {

constexpr uint16_t kTagPcm = 1, kTagIma = 0x11;

void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void put_id(std::vector<uint8_t>& b, const char* id) { b.insert(b.end(), id, id + 4); }

// Uniform noise in [0, 1) from a fixed-seed generator: the dither of a file never changes.
class Noise {
public:
    double next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return double(m_state >> 11) / double(uint64_t(1) << 53);
    }

private:
    uint64_t m_state = 0x9E3779B97F4A7C15ull;
};

// Rounds to a signed integer of `bits` bits, clamping at full scale.
int32_t quantise(double v, int bits) {
    const double full = double(int64_t(1) << (bits - 1));
    const double q = std::nearbyint(v * full);
    return int32_t(std::clamp(q, -full, full - 1));
}

std::vector<int16_t> to_int16(const AudioFrames& in) {
    std::vector<int16_t> pcm(in.samples.size());
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(quantise(in.samples[i], 16));
    return pcm;
}

std::vector<uint8_t> pcm_data(const AudioFrames& in, int bits, bool dither) {
    std::vector<uint8_t> data;
    const size_t bytes = size_t(bits / 8);
    data.reserve(in.samples.size() * bytes);
    Noise noise;
    for (float s : in.samples) {
        if (bits == 8) {
            // Triangular noise of one step either way decorrelates the coarse 8-bit error from the signal.
            const double tpdf = dither ? (noise.next() - noise.next()) / 128.0 : 0.0;
            data.push_back(uint8_t(quantise(s + tpdf, 8) + 128));  // 8-bit WAV is unsigned
            continue;
        }
        const uint32_t v = uint32_t(quantise(s, bits));
        for (size_t k = 0; k < bytes; ++k) data.push_back(uint8_t(v >> (8 * k)));
    }
    return data;
}

}  // namespace

Result encode_wav(const AudioFrames& in, const WavFormat& format, bool dither, std::vector<uint8_t>& out) {
    if (!can_write(format))
        return fail(Failure::Refused, wxString(),
                    from_utf8(trf("Tembrix cannot write %s", format_text(format).utf8_string())));
    if (in.channels != format.channels || in.rate != format.rate)
        return fail(Failure::Refused, wxString(), from_utf8(tr("the audio is not in the format's rate and channels")));

    const bool ima = format.codec == WavCodec::ImaAdpcm;
    const size_t frames = in.frames();
    std::vector<uint8_t> data;
    std::vector<uint8_t> fmt;
    uint32_t byteRate = 0;
    if (ima) {
        const std::vector<int16_t> pcm = to_int16(in);
        data = ima_adpcm_encode(pcm.data(), frames, format.channels, format.blockAlign);
        const int perBlock = ima_samples_per_block(format.blockAlign, format.channels);
        byteRate = uint32_t(uint64_t(format.rate) * uint64_t(format.blockAlign) / uint64_t(perBlock));
        put16(fmt, kTagIma);
        put16(fmt, uint32_t(format.channels));
        put32(fmt, uint32_t(format.rate));
        put32(fmt, byteRate);
        put16(fmt, uint32_t(format.blockAlign));
        put16(fmt, 4);
        put16(fmt, 2);  // cbSize: the frames-per-block field follows
        put16(fmt, uint32_t(perBlock));
    } else {
        data = pcm_data(in, format.bits, dither);
        const uint32_t align = uint32_t(format.channels * format.bits / 8);
        byteRate = uint32_t(format.rate) * align;
        put16(fmt, kTagPcm);
        put16(fmt, uint32_t(format.channels));
        put32(fmt, uint32_t(format.rate));
        put32(fmt, byteRate);
        put16(fmt, align);
        put16(fmt, uint32_t(format.bits));
    }
    // A 60 s cap on input keeps every size far below 4 GiB, but say so rather than wrap.
    if (data.size() > UINT32_MAX - 64)
        return fail(Failure::Refused, wxString(), from_utf8(tr("the sample is too long")));

    std::vector<uint8_t> file;
    file.reserve(data.size() + 64);
    put_id(file, "RIFF");
    put32(file, 0);  // filled in below
    put_id(file, "WAVE");
    put_id(file, "fmt ");
    put32(file, uint32_t(fmt.size()));
    file.insert(file.end(), fmt.begin(), fmt.end());
    if (ima) {
        // The exact frame count: the last block is padded, and players that read "fact" stop in time.
        put_id(file, "fact");
        put32(file, 4);
        put32(file, uint32_t(frames));
    }
    put_id(file, "data");
    put32(file, uint32_t(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    if (data.size() % 2) file.push_back(0);
    const uint32_t riffSize = uint32_t(file.size() - 8);
    for (int k = 0; k < 4; ++k) file[4 + size_t(k)] = uint8_t(riffSize >> (8 * k));
    out = std::move(file);
    return Result();
}
