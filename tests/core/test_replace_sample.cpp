// Replacing a sample with any audio file: the table of inputs and targets, and the
// bad inputs that must leave the work folder as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "convert/loudness.h"
#include "convert/replace_sample.h"
#include "convert/wav_format.h"
#include "support/audio_files.h"
#include "support/conversion_cases.h"
#include "support/fixtures.h"
#include "support/voice_folder.h"
#include "support/wav.h"
#include "support/voice_sets.h"

using fixtures::TempDir;
using namespace conversion_cases;

namespace {

// Tests replacing one sample of a voice folder with an audio file or with frames held in memory,
// and what the rewritten sample looks like afterwards. The main test loops over every target
// format and every input kind. Each time it checks the written WAV's format, rate, tone, length,
// loudness and peak against values measured on the other samples. Further tests cover the trim and
// loudness switches, choosing the format most samples share, and failures that leave the folder's
// snapshot unchanged. Two helpers turn fixture frames and decoded files into AudioFrames so that
// integrated_loudness measures both kinds.
AudioFrames frames_of(const wav::Frames& samples, int rate) {
    AudioFrames a;
    // Dividing by 32768 maps the int16 range onto -1.0 up to just under 1.0; for example 16384
    // becomes 0.5.
    for (int16_t v : samples) a.samples.push_back(float(v) / 32768.0f);
    a.rate = rate;
    a.channels = 1;
    return a;
}

// Fields are copied one by one so the decoded output is measured with the same integrated_loudness
// the code under test uses.
double lufs_of(const audio_files::Decoded& d) {
    AudioFrames a;
    a.samples = d.samples;
    a.rate = d.rate;
    a.channels = d.channels;
    return integrated_loudness(a);
}

}  // namespace

TEST(ReplaceSample, EveryInputBecomesTheVoicesFormatAtItsLoudnessWithoutClipping) {
    for (const Target& target : kTargets) {
        // A fresh folder per target rebuilds the five-sample voice in that target's format.
        TempDir dir;
        // Five samples at about -23 LUFS: the median the new sample is levelled to.
        const std::string base = voice_folder::make(dir, voice_folder::tone_voice(5, target.format, 22050, 1.0, 0.1));
        std::vector<double> others;
        // Sample 2 is left out because it is the one replaced, so only the four others set the
        // level.
        for (long n : {1, 3, 4, 5}) {
            audio_files::Decoded d;
            ASSERT_TRUE(audio_files::read(voice_folder::sample_path(base, n), d));
            others.push_back(lufs_of(d));
        }
        std::sort(others.begin(), others.end());
        // With four sorted values the median is the mean of the middle two; for example -24, -23,
        // -23, -22 gives -23.
        const double median = (others[1] + others[2]) / 2;

        for (const Input& in : kInputs) {
            SCOPED_TRACE(std::string(in.name) + " -> " + target.name);
            const std::string input = write_input(dir, in);
            ReplaceReport report;
            // Every input replaces sample 2 of the same folder, so each overwrites the previous
            // result; the median stays valid because sample 2 never enters it.
            const Result r = replace_sample(voice_sets::at(base), 2, input, ConvertOptions(), &report);
            ASSERT_TRUE(r.ok()) << r.message();
            const std::string out = voice_folder::sample_path(base, 2);

            WavFormat format;
            ASSERT_TRUE(read_wav_format(wxString(out), format).ok());
            EXPECT_EQ(format_text(format), target.text);
            EXPECT_EQ(format, report.format);

            audio_files::Decoded d;
            ASSERT_TRUE(audio_files::read(out, d));
            ASSERT_EQ(d.rate, 22050);
            ASSERT_EQ(d.channels, 1);
            EXPECT_NEAR(audio_files::frequency(d.samples, d.rate), kToneHz, 1.0);
            // Lossy codecs ring a little past the tone's ends.
            EXPECT_NEAR(report.seconds, kTrimmedSeconds, 0.025);
            // libsndfile decodes the padding of the last ADPCM block too.
            EXPECT_GE(d.seconds(), report.seconds - 1e-6);
            // The upper bound allows up to 1017 extra frames, about 46 ms at 22050 Hz, beyond the
            // length the report gives.
            EXPECT_LE(d.seconds(), report.seconds + 1017.0 / 22050);
            EXPECT_TRUE(report.levelled);
            EXPECT_NEAR(report.targetLufs, median, 0.01);
            EXPECT_NEAR(lufs_of(d), median, 0.5);
            EXPECT_NEAR(report.loudnessDiffLu, 0.0, 0.5);
            // A peak below -0.5 dBFS means an amplitude under about 0.944 of full scale.
            EXPECT_LT(to_dbfs(audio_files::peak(d.samples)), -0.5) << "the limiter keeps the peak near -1 dBFS";
        }
    }
}

// The target is the median of the other samples: here -23 dB, of tones at -32, -26,
// -20 and -8 dB. Counting the sample being replaced (-2 dB) would make it -20 dB,
// and the mean -21.5 dB.
TEST(ReplaceSample, TheLoudnessAskedForIsTheMedianOfTheOtherSamples) {
    TempDir dir;
    fixtures::Voice v;
    v.sentences = {{0, 1}};
    // The -2 dB tone comes second, so it becomes sample 2, the one that is replaced and left out
    // of the median.
    for (double db : {-32.0, -2.0, -26.0, -20.0, -8.0})
        v.samples.push_back(wav::encode(wav::Format::Pcm16, 22050, 1,
                                        wav::tone(22050, 1, 1.0, 400.0, std::pow(10.0, db / 20))));
    const std::string base = voice_folder::make(dir, v);
    // The expected level is measured on a -23 dB tone from the same generator, amplitude
    // 10^(-23/20) ≈ 0.071, rather than taking dB as equal to LUFS.
    const double target =
        integrated_loudness(frames_of(wav::tone(22050, 1, 1.0, 400.0, std::pow(10.0, -23.0 / 20)), 22050));

    ReplaceReport report;
    ASSERT_TRUE(replace_sample(voice_sets::at(base), 2, write_input(dir, kInputs[0]), ConvertOptions(), &report).ok());
    EXPECT_TRUE(report.levelled);
    EXPECT_NEAR(report.targetLufs, target, 0.1);
    audio_files::Decoded d;
    ASSERT_TRUE(audio_files::read(voice_folder::sample_path(base, 2), d));
    EXPECT_NEAR(lufs_of(d), target, 0.5);
}

TEST(ReplaceSample, TheSwitchesLeaveSilenceAndLevelAsTheyWere) {
    TempDir dir;
    const std::string base = voice_folder::make(dir, voice_folder::tone_voice(3, wav::Format::Pcm16, 22050, 1.0, 0.1));
    const Input in = kInputs[0];
    const std::string input = write_input(dir, in);
    // With trim and loudness matching both off, the output keeps the input's lead and tail silence
    // and its original peak.
    ConvertOptions keep;
    keep.trim = false;
    keep.matchLoudness = false;
    ReplaceReport report;
    ASSERT_TRUE(replace_sample(voice_sets::at(base), 1, input, keep, &report).ok());
    EXPECT_NEAR(report.seconds, kLead + kToneSeconds + kTail, 0.001);
    EXPECT_FALSE(report.levelled);
    // Without levelling the difference is reported as exactly zero, not as a measured value near
    // zero.
    EXPECT_EQ(report.loudnessDiffLu, 0.0);
    audio_files::Decoded d;
    ASSERT_TRUE(audio_files::read(voice_folder::sample_path(base, 1), d));
    EXPECT_NEAR(audio_files::peak(d.samples), 0.5, 0.01);
}

TEST(ReplaceSample, TakesTheFormatMostSamplesShare) {
    // Sample 2 was put in by hand as 44.1 kHz stereo; sample 3 is missing.
    TempDir dir;
    // Samples 1 and 4 stay IMA ADPCM; sample 2 becomes 44.1 kHz stereo PCM and sample 3 is deleted
    // below, so ADPCM is the majority of the samples present.
    fixtures::Voice v = voice_folder::tone_voice(4, wav::Format::ImaAdpcm, 22050, 0.5, 0.2, 256);
    v.samples[1] = wav::encode(wav::Format::Pcm16, 44100, 2, wav::tone(44100, 2, 0.5));
    const std::string base = voice_folder::make(dir, v);
    std::filesystem::remove(voice_folder::sample_path(base, 3));
    const std::string input = write_input(dir, kInputs[3]);
    // Sample 2 is the odd one out, and sample 3 has no file at all; both must still come out in
    // the majority format.
    for (long n : {2, 3}) {
        ReplaceReport report;
        ASSERT_TRUE(replace_sample(voice_sets::at(base), n, input, ConvertOptions(), &report).ok()) << n;
        EXPECT_EQ(format_text(report.format), "IMA ADPCM 22050 Hz mono (256-byte blocks)") << n;
    }
}

TEST(ReplaceSample, TakesFromMemoryAsFromAFile) {
    TempDir dir;
    const std::string base = voice_folder::make(dir, voice_folder::tone_voice(3, wav::Format::Pcm16));
    AudioFrames take;
    take.rate = 48000;
    take.channels = 1;
    // The take is 48 kHz mono, a rate the voice's samples do not have.
    take.samples = audio_files::tone(48000, 1, 0.8, kToneHz, 0.3, 0.5, 0.5);
    ReplaceReport report;
    ASSERT_TRUE(replace_sample_from_frames(voice_sets::at(base), 3, take, ConvertOptions(), &report).ok());
    // The report echoes the sample number it was asked to replace.
    EXPECT_EQ(report.number, 3);
    EXPECT_NEAR(report.seconds, 0.86, 0.002);
    audio_files::Decoded d;
    ASSERT_TRUE(audio_files::read(voice_folder::sample_path(base, 3), d));
    EXPECT_NEAR(audio_files::frequency(d.samples, d.rate), kToneHz, 1.0);
}

TEST(ReplaceSample, BadInputIsOneLineAndLeavesTheWorkFolderByteIdentical) {
    TempDir dir;
    const std::string base = voice_folder::make(dir, voice_folder::tone_voice(3, wav::Format::Pcm16));
    const std::string good = write_input(dir, kInputs[0]);
    fixtures::write_text(dir / "notes.txt", "these are not the sounds you are looking for\n");
    ASSERT_TRUE(audio_files::write(dir / "empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, {}));
    ASSERT_TRUE(audio_files::write(dir / "silence.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1,
                                   std::vector<float>(22050, 0.001f)));
    ASSERT_TRUE(audio_files::write(dir / "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1,
                                   audio_files::tone(8000, 1, 61.0)));
    fixtures::Bytes fast = wav::encode(wav::Format::Pcm16, 8000, 1, wav::tone(8000, 1, 0.5));
    // Offset 24 of the canonical 44-byte WAV header is the sample-rate field.
    fixtures::put32(fast, 24, 2000000000);  // a broken header's rate
    fixtures::write_file(dir / "fast.wav", fast);
    struct Case {
        const char* name;
        std::string input;
        long n;
        Failure kind;
        std::string says;
    } cases[] = {
        {"missing file", dir / "nothing.wav", 1, Failure::CannotOpen, "nothing.wav: cannot open the audio file: No such file"},
        {"a folder", dir.path(), 1, Failure::Malformed, "not an audio file Tembrix can read"},
        {"text", dir / "notes.txt", 1, Failure::Malformed, "notes.txt: not an audio file Tembrix can read (Format not recognised)"},
        {"no frames", dir / "empty.wav", 1, Failure::Malformed, "empty.wav: holds no audio frames"},
        {"only silence", dir / "silence.flac", 1, Failure::Refused, "silence.flac: only silence"},
        {"over 60 s", dir / "long.wav", 1, Failure::Refused, "long.wav: longer than 60 s (61.0 s)"},
        {"absurd rate", dir / "fast.wav", 1, Failure::Malformed,
         "fast.wav: states a sample rate of 2000000000 Hz, outside 1000..768000 Hz"},
        {"number 0", good, 0, Failure::Refused, "sample number 0 is outside 1..3"},
        {"number past the count", good, 4, Failure::Refused, "sample number 4 is outside 1..3"},
    };
    // One snapshot serves every case, so a stray write from any case shows up in that case's
    // comparison.
    const auto before = voice_folder::snapshot(dir / "Voice");
    for (const Case& c : cases) {
        const Result r = replace_sample(voice_sets::at(base), c.n, c.input, ConvertOptions(), nullptr);
        EXPECT_EQ(r.error().kind(), c.kind) << c.name << ": " << r.message();
        const std::string line = r.message();
        EXPECT_NE(line.find(c.says), std::string::npos) << c.name << ": " << line;
        // A message must fit on one line: no newline anywhere in it.
        EXPECT_EQ(line.find('\n'), std::string::npos) << c.name;
        EXPECT_EQ(voice_folder::snapshot(dir / "Voice"), before) << c.name;
    }

    AudioFrames silent;
    silent.rate = 48000;
    silent.channels = 1;
    // A default AudioFrames and a 48 kHz one with no samples must both fail without touching the
    // folder.
    for (const AudioFrames& take : {AudioFrames(), silent}) {
        const Result r = replace_sample_from_frames(voice_sets::at(base), 1, take, ConvertOptions(), nullptr);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(voice_folder::snapshot(dir / "Voice"), before) << r.message();
    }
    // One second of exact zeros must be refused with the same "only silence" wording as a silent
    // file.
    silent.samples.assign(48000, 0.0f);
    EXPECT_NE(message_of(replace_sample_from_frames(voice_sets::at(base), 1, silent, ConvertOptions(), nullptr)).Find("only silence"),
              wxNOT_FOUND);
    EXPECT_EQ(voice_folder::snapshot(dir / "Voice"), before);
}

TEST(ReplaceSample, AFailedWriteLeavesTheOldSampleWhole) {
    TempDir dir;
    const std::string base = voice_folder::make(dir, voice_folder::tone_voice(2, wav::Format::Pcm16));
    const std::string input = write_input(dir, kInputs[0]);
    const auto before = voice_folder::snapshot(dir / "Voice");
    // The sample's name is taken by a folder: the rename into place fails.
    const std::string sample = voice_folder::sample_path(base, 2);
    std::filesystem::remove(sample);
    // A directory now holds the sample's name, so writing the new sample into place cannot
    // succeed.
    std::filesystem::create_directory(sample);
    const Result r = replace_sample(voice_sets::at(base), 2, input, ConvertOptions(), nullptr);
    EXPECT_FALSE(r.ok());
    std::filesystem::remove(sample);
    auto after = voice_folder::snapshot(dir / "Voice");
    // Copying back the old entry for the sample limits the comparison to the other files, where a
    // leftover temporary file would show.
    after[sample] = before.at(sample);
    EXPECT_EQ(after, before) << "no temporary file is left behind";
}

TEST(ReplaceSample, AVoiceInAFormatThatCannotBeWrittenIsRefusedUntouched) {
    TempDir dir;
    // The voice is MS ADPCM with 512-byte blocks, a format the writer does not produce, so the
    // replacement must be refused before any write.
    const std::string base = voice_folder::make(dir, voice_folder::tone_voice(3, wav::Format::MsAdpcm, 22050, 0.5, 0.2, 512));
    const std::string input = write_input(dir, kInputs[0]);
    const auto before = voice_folder::snapshot(dir / "Voice");
    const Result r = replace_sample(voice_sets::at(base), 1, input, ConvertOptions(), nullptr);
    EXPECT_EQ(r.error().kind(), Failure::Refused);
    EXPECT_NE(message_of(r).Find("the voice's samples are MS ADPCM 22050 Hz mono (512-byte blocks), which Tembrix "
                               "cannot write"),
              wxNOT_FOUND)
        << r.message();
    EXPECT_EQ(voice_folder::snapshot(dir / "Voice"), before);
}
