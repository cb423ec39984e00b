// Every WAV kind that voices and recordings use decodes to the tone it holds and
// reaches the output stream sample for sample.
#include <cmath>

#include "support/disk_output.h"
#include "sound_fixture.h"
#include "support/wav.h"

namespace {

using wav::Format;

struct Case {
    Format format;
    int channels;
    int rate;
};

std::string Describe(const Case& c) {
    return std::string(wav::format_name(c.format)) + (c.channels == 1 ? "Mono" : "Stereo") + std::to_string(c.rate);
}
std::string CaseName(const testing::TestParamInfo<Case>& info) { return Describe(info.param); }
void PrintTo(const Case& c, std::ostream* os) { *os << Describe(c); }

class SoundFormats : public SoundTest, public testing::WithParamInterface<Case> {};

constexpr double kToneSeconds = 0.25;
constexpr double kToneHz = 440.0;
constexpr double kToneAmplitude = 0.5;

TEST_P(SoundFormats, DecodesTheToneAndPlaysItSampleForSample) {
    const Case c = GetParam();
    const wav::Bytes file =
        wav::encode(c.format, c.rate, c.channels, wav::tone(c.rate, c.channels, kToneSeconds, kToneHz, kToneAmplitude));
    Sound sound;
    const Result soundLoaded = sound.Create(file.data(), file.size());
    ASSERT_TRUE(soundLoaded) << soundLoaded.message();

    // Right length, pitch and level: a wrong rate, channel count or decoder shows here.
    EXPECT_NEAR(sound.Duration(), kToneSeconds, 0.002);
    EXPECT_NEAR(disk::tone_hz(sound.Samples(), Sound::kRate), kToneHz, kToneHz * 0.02);
    const double expectedRms = kToneAmplitude * 32767.0 / std::sqrt(2.0);
    EXPECT_NEAR(disk::rms(sound.Samples()), expectedRms, expectedRms * 0.1);

    ASSERT_TRUE(sound.Play(Sound::SYNC));
    Sound::Shutdown();  // closes the output file
    EXPECT_GE(disk::find_sound(disk::read_output(m_output), sound.Samples()), 0)
        << "the decoded sound is not in the output stream";
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, SoundFormats,
    testing::Values(
        // Every format, mono and stereo, at the rate voices use.
        Case{Format::Pcm16, 1, 22050}, Case{Format::Pcm16, 2, 22050}, Case{Format::Pcm8, 1, 22050},
        Case{Format::Pcm8, 2, 22050}, Case{Format::ImaAdpcm, 1, 22050}, Case{Format::ImaAdpcm, 2, 22050},
        Case{Format::MsAdpcm, 1, 22050}, Case{Format::MsAdpcm, 2, 22050}, Case{Format::ALaw, 1, 22050},
        Case{Format::ALaw, 2, 22050}, Case{Format::MuLaw, 1, 22050}, Case{Format::MuLaw, 2, 22050},
        // Rates from 8 to 48 kHz (ADPCM block sizes follow the rate), and the accepted limits.
        Case{Format::Pcm16, 1, 8000}, Case{Format::Pcm16, 2, 11025}, Case{Format::Pcm16, 1, 16000},
        Case{Format::Pcm16, 1, 32000}, Case{Format::Pcm16, 2, 44100}, Case{Format::Pcm16, 1, 48000},
        Case{Format::ImaAdpcm, 1, 8000}, Case{Format::ImaAdpcm, 2, 44100}, Case{Format::MsAdpcm, 1, 11025},
        Case{Format::MsAdpcm, 2, 48000}, Case{Format::ALaw, 1, 8000}, Case{Format::MuLaw, 2, 8000},
        Case{Format::Pcm8, 2, 11025}, Case{Format::Pcm16, 1, 4000}, Case{Format::Pcm16, 1, 192000}),
    CaseName);

// A sample file on disk and the same bytes read out of a voice file are one sound.
TEST_F(SoundTest, FileAndMemoryGiveTheSameSound) {
    const wav::Bytes file = wav::encode(Format::ImaAdpcm, 22050, 1, wav::tone(22050, 1, 0.1));
    fixtures::write_file(m_dir / "sample_001.wav", file);
    Sound fromFile;
    const Result loaded = fromFile.Create(m_dir / "sample_001.wav");
    const Sound fromMemory(file.data(), file.size());
    ASSERT_TRUE(loaded) << loaded.message();
    EXPECT_EQ(fromFile.Samples(), fromMemory.Samples());
}

// Encoders that end on a short ADPCM block: the last samples are the end of the word.
TEST_F(SoundTest, ShortLastAdpcmBlockIsDecoded) {
    for (Format f : {Format::ImaAdpcm, Format::MsAdpcm}) {
        SCOPED_TRACE(wav::format_name(f));
        const int rate = 22050;
        const wav::Frames pcm = wav::tone(rate, 1, 0.1);  // 2205 frames: 2 blocks and a short one
        const wav::Bytes file = wav::encode(f, rate, 1, pcm, {512, /*fact*/ false});
        Sound sound;
        const Result soundLoaded = sound.Create(file.data(), file.size());
        ASSERT_TRUE(soundLoaded) << soundLoaded.message();
        // Without a fact chunk the padding of the last group may add a few frames.
        EXPECT_NEAR(sound.Duration(), 0.1, 8.0 / rate);
    }
}

}  // namespace

// A 22050 Hz sample plays at the output's 48000 Hz as the device's own converter would
// play it: no image of a tone at 22050 - f, and no droop towards the top of the band.
TEST_F(SoundTest, ASampleAtTheVoicesRateReachesTheOutputRateWithoutImagesOrDroop) {
    constexpr int kRate = 22050;
    // The level of `pcm` at `hz` (a Hann-windowed Goertzel), in dB.
    auto level = [](const std::vector<int16_t>& pcm, double hz) {
        const double w = 2 * M_PI * hz / Sound::kRate, c = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (size_t i = 0; i < pcm.size(); ++i) {
            const double s = pcm[i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(pcm.size()))) + c * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        return 10 * std::log10(s1 * s1 + s2 * s2 - c * s1 * s2 + 1e-30);
    };
    auto played = [&](double hz) {
        const wav::Bytes file = wav::encode(Format::Pcm16, kRate, 1, wav::tone(kRate, 1, 0.5, hz, 0.5));
        Sound sound(file.data(), file.size());
        EXPECT_TRUE(sound.IsOk());
        return sound.Samples();
    };
    for (double hz : {1000.0, 8000.0, 10000.0}) {
        const std::vector<int16_t> out = played(hz);
        EXPECT_LT(level(out, kRate - hz) - level(out, hz), -90.0) << hz << " Hz";
    }
    EXPECT_NEAR(level(played(9000), 9000), level(played(1000), 1000), 0.1) << "droop at 9 kHz";
}
