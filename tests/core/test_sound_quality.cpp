// What a device plays of a written sample: no peak past the ceiling once the file is
// decoded (in every format), an IMA ADPCM encoder that keeps nearer the input than the
// plain one while every decoder reads its files alike, and noise reduction that
// lowers the room between the words and leaves the words as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/convert_take.h"
#include "convert/denoise.h"
#include "convert/encoded_peaks.h"
#include "convert/ima_adpcm.h"
#include "convert/loudness.h"
#include "convert/wav_format.h"
#include "convert/wav_writer.h"
#include "io/byte_source.h"
#include "support/audio_files.h"
#include "support/fixtures.h"
#include "support/takes.h"
#include "support/wav.h"

using fixtures::TempDir;

namespace {

constexpr int kRate = 22050;

AudioFrames mono(std::vector<float> samples, int rate = kRate) {
    AudioFrames a;
    a.samples = std::move(samples);
    a.rate = rate;
    a.channels = 1;
    return a;
}

WavFormat ima_format(int blockAlign) {
    return WavFormat{WavCodec::ImaAdpcm, 0x11, kRate, 1, 4, blockAlign, ima_samples_per_block(blockAlign, 1)};
}

std::vector<int16_t> as_int16(const std::vector<float>& x) {
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = int16_t(std::lround(std::clamp(x[i], -1.0f, 0.99997f) * 32768));
    return out;
}

double snr_db(const std::vector<int16_t>& ref, const std::vector<int16_t>& got) {
    double s = 0, e = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
        s += double(ref[i]) * ref[i];
        e += (double(ref[i]) - got[i]) * (double(ref[i]) - got[i]);
    }
    return 10 * std::log10(s / std::max(e, 1e-9));
}

// A loud take: a word, then a tone at a quarter of the rate whose samples fall 45
// degrees from its crests, so that its true peak is 3 dB above its sample peak.
std::vector<float> loud_take() {
    std::vector<float> x = takes::word(kRate, -6);
    for (int i = 0; i < kRate / 2; ++i) x.push_back(float(0.9 * std::sin(2 * takes::kPi * i / 4.0 + takes::kPi / 4)));
    return x;
}

}  // namespace

TEST(EncodedCeiling, TheWrittenFileDecodedHasNoPeakPastMinusOneInAnyFormat) {
    const struct {
        const char* name;
        WavFormat format;
    } formats[] = {
        {"PCM8", WavFormat{WavCodec::Pcm, 1, kRate, 1, 8, 1, 0}},
        {"PCM16", WavFormat{WavCodec::Pcm, 1, kRate, 1, 16, 2, 0}},
        {"IMA ADPCM 512", ima_format(512)},
        {"IMA ADPCM 256", ima_format(256)},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        // Levelled to -8 LUFS: the limiter has much to do.
        Converted c;
        const Result r = convert_take(mono(loud_take()), f.format, -8.0, ConvertOptions(), c);
        ASSERT_TRUE(r.ok()) << r.message();
        TempDir dir;
        fixtures::write_file(dir / "x.wav", c.wav);
        audio_files::Decoded d;
        ASSERT_TRUE(audio_files::read(dir / "x.wav", d));
        const AudioFrames decoded = mono(d.samples, d.rate);
        EXPECT_LE(peak_dbfs(decoded), kPeakCeilingDbfs + 1e-6);
        EXPECT_LE(true_peak_dbtp(decoded), kPeakCeilingDbfs + 1e-6);
        EXPECT_NEAR(c.peakDbfs, peak_dbfs(decoded), 1e-6);
        // The ceiling costs little of the loudness asked for.
        EXPECT_NEAR(c.loudnessLufs, -8.0, 1.5);
    }
}

TEST(ImaAdpcmEncoder, KeepsNearerTheInputThanTheNearestCodeAndEveryDecoderReadsItAlike) {
    std::vector<float> speech = takes::take(kRate, takes::word(kRate, -14), takes::Room::White, -55, 0.1, 0.1);
    std::vector<float> sine(static_cast<size_t>(kRate));
    for (size_t i = 0; i < sine.size(); ++i) sine[i] = float(0.5 * std::sin(2 * takes::kPi * 440 * double(i) / kRate));
    const std::vector<float> noise = takes::room(kRate, 1.0, takes::Room::White, -12);
    const bool haveSox = std::system("command -v sox >/dev/null 2>&1") == 0;
    const std::vector<std::pair<const char*, std::vector<float>>> signals = {
        {"speech", speech}, {"sine", sine}, {"noise", noise}};
    for (const auto& [name, signal] : signals) {
        SCOPED_TRACE(name);
        const std::vector<int16_t> pcm = as_int16(signal);
        std::vector<uint8_t> wav;
        ASSERT_TRUE(encode_wav(mono(signal), ima_format(512), false, wav).ok());
        WavLayout layout;
        ASSERT_TRUE(read_wav_layout(MemorySource(wav.data(), wav.size()), layout).ok());
        EXPECT_EQ(layout.format.blockAlign, 512);
        EXPECT_EQ(layout.format.samplesPerBlock, 1017);
        const std::vector<int16_t> ours = ima_adpcm_decode(wav.data() + layout.dataOffset, layout.dataSize, 1, 512,
                                                           pcm.size());

        // The nearest code at every sample, with the test support's plain encoder.
        int perBlock = 0;
        const wav::Bytes plain = wav::detail::ima_encode(wav::Frames(pcm.begin(), pcm.end()), 1, 512, perBlock);
        const std::vector<int16_t> nearest = ima_adpcm_decode(plain.data(), plain.size(), 1, 512, pcm.size());
        EXPECT_GT(snr_db(pcm, ours), snr_db(pcm, nearest) + 0.5);

        TempDir dir;
        fixtures::write_file(dir / "x.wav", wav);
        audio_files::Decoded d;
        ASSERT_TRUE(audio_files::read(dir / "x.wav", d));
        ASSERT_GE(d.samples.size(), ours.size());
        EXPECT_EQ(as_int16(std::vector<float>(d.samples.begin(), d.samples.begin() + long(ours.size()))), ours)
            << "libsndfile";
        if (haveSox) {
            const std::string decode = "sox " + (dir / "x.wav") + " -b 16 -e signed-integer " + (dir / "y.wav");
            ASSERT_EQ(std::system(decode.c_str()), 0);
            ASSERT_TRUE(audio_files::read(dir / "y.wav", d));
            EXPECT_EQ(as_int16(std::vector<float>(d.samples.begin(), d.samples.begin() + long(ours.size()))), ours)
                << "sox";
        }
    }
}

TEST(NoiseReduction, LowersTheRoomBetweenTheWordsAndLeavesTheWords) {
    // Two words half a second apart, in a room at -45 dBFS, with a second of it first.
    std::vector<float> clean = takes::word(kRate, -16);
    clean.resize(clean.size() + size_t(kRate / 2), 0.0f);
    const std::vector<float> second = takes::word(kRate, -20, 25);
    clean.insert(clean.end(), second.begin(), second.end());
    clean.resize(clean.size() + size_t(kRate / 4), 0.0f);
    const size_t frame = size_t(0.020 * kRate);
    const std::vector<bool> gaps = takes::gaps(clean, frame);
    for (const takes::Room room : {takes::Room::White, takes::Room::Fan}) {
        SCOPED_TRACE(room == takes::Room::White ? "white noise" : "fan");
        const std::vector<float> noisy = takes::take(kRate, clean, room, -45, 1.0, 0.0);
        AudioFrames cleaned = mono(noisy);
        reduce_noise(cleaned);
        ASSERT_EQ(cleaned.samples.size(), noisy.size());
        const std::vector<float> before(noisy.begin() + kRate, noisy.end()),
            after(cleaned.samples.begin() + kRate, cleaned.samples.end());
        EXPECT_GT(takes::gap_dbfs(before, gaps, frame) - takes::gap_dbfs(after, gaps, frame), 12.0);
        EXPECT_NEAR(integrated_loudness(mono(after)), integrated_loudness(mono(clean)), 1.0);
        // What is left of the noise still sounds like the noise, only quieter: no warbling tones.
        EXPECT_GT(takes::flatness(after, before, gaps, frame), 0.6 * takes::flatness(before, before, gaps, frame));
    }
}
