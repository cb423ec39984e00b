// Taking samples back from the voice file, the marks of changed samples, and the
// check of a voice with its conversion of wrong-format samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <filesystem>
#include <string>

#include "convert/check_voice.h"
#include "convert/replace_sample.h"
#include "voice/revert_sample.h"
#include "support/audio_files.h"
#include "support/fixtures.h"
#include "support/voice_folder.h"
#include "support/wav.h"
#include "support/voice_sets.h"

using fixtures::TempDir;

namespace {

// Writes a 0.7 s stereo 44.1 kHz 16-bit FLAC tone of 523 Hz as take.flac in `dir` and returns its
// path; every call overwrites the same file, and the check is EXPECT_TRUE because gtest's ASSERT
// macros cannot be used in a function that returns a value.
std::string tone_file(const TempDir& dir, double amplitude = 0.5) {
    const std::string path = dir / "take.flac";
    EXPECT_TRUE(audio_files::write(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2,
                                   audio_files::tone(44100, 2, 0.7, 523.0, amplitude, 0.1, 0.1)));
    return path;
}

// Sample numbers start at 1 and rows at 0, so sample 1 is rows[0]; at() throws on a short row
// list, failing the test instead of reading past its end.
std::vector<SampleProblem> problems_of(const std::vector<SampleCheck>& rows, long n) {
    return rows.at(size_t(n - 1)).problems;
}

}  // namespace

TEST(RevertSample, BringsBackTheVoiceFilesBytesAndTheChangedMarksFollow) {
    TempDir dir;
    // Four IMA ADPCM samples; the reverted bytes are compared with these, so they must be the very
    // bytes the voice file holds.
    const fixtures::Voice voice = voice_folder::tone_voice(4, wav::Format::ImaAdpcm);
    const std::string base = voice_folder::make(dir, voice);
    // Revert reads its samples back from this file, which the spoiled cases below remove or
    // overwrite.
    EXPECT_EQ(voice_sets::at(base).OriginalVoicePath(), wxString(dir / "Voice.vpm"));
    ASSERT_TRUE(can_revert(voice_sets::at(base)));
    EXPECT_TRUE(changed_samples(voice_sets::at(base)).empty());

    const std::string take = tone_file(dir);
    ASSERT_TRUE(replace_sample(voice_sets::at(base), 2, take, ConvertOptions(), nullptr).ok());
    ASSERT_TRUE(replace_sample(voice_sets::at(base), 4, take, ConvertOptions(), nullptr).ok());
    // Deleting a sample's file counts as a change just as replacing one does, so samples 2, 3 and
    // 4 are all marked.
    std::filesystem::remove(voice_folder::sample_path(base, 3));
    EXPECT_EQ(changed_samples(voice_sets::at(base)), (std::vector<long>{2, 3, 4}));

    for (long n : {2, 3}) {
        const Result r = revert_sample(voice_sets::at(base), n);
        ASSERT_TRUE(r.ok()) << r.message();
        // Sample 3 had no file at all, so the revert must create it, not only overwrite.
        EXPECT_EQ(fixtures::read_file(voice_folder::sample_path(base, n)), voice.samples[size_t(n - 1)]);
    }
    // Once its bytes match the voice file again a sample is no longer marked; only the untouched
    // replacement of 4 stays.
    EXPECT_EQ(changed_samples(voice_sets::at(base)), (std::vector<long>{4}));

    // 0 and 5 lie just outside 1..4 for this four-sample voice; the refused calls must leave every
    // file in the folder as it was.
    const auto before = voice_folder::snapshot(dir.path());
    for (long n : {0L, 5L}) {
        const Result r = revert_sample(voice_sets::at(base), n);
        EXPECT_EQ(r.error().kind(), Failure::Refused);
        EXPECT_NE(message_of(r).Find("outside 1..4"), wxNOT_FOUND) << r.message();
    }
    EXPECT_EQ(voice_folder::snapshot(dir.path()), before);
}

TEST(RevertSample, RefusedWhenTheVoiceFileIsGoneOrItsHeaderDiffers) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&, const std::string&)> spoil;
        Failure kind;
        const char* says;
    } cases[] = {
        {"voice file gone", [](const TempDir& d, const std::string&) { std::filesystem::remove(d / "Voice.vpm"); },
         Failure::CannotOpen, "cannot open the voice file the work folder was imported from"},
        {"voice file malformed",
         [](const TempDir& d, const std::string&) { fixtures::write_text(d / "Voice.vpm", "garbage"); },
         Failure::Malformed, "not a voice file"},
        {"language id changed in the work folder",
         [](const TempDir&, const std::string& base) {
             // Flipping one bit keeps the image's length, so only a comparison of contents can
             // notice it.
             fixtures::Bytes image = fixtures::read_file(base + "_000.bin");
             image[18] ^= 1;
             fixtures::write_file(base + "_000.bin", image);
         },
         Failure::Refused, "its header differs from the work folder's header image"},
        {"header image cut short",
         [](const TempDir&, const std::string& base) {
             // One byte short; the expected text is a prefix of the message of the case above, so
             // either wording passes.
             fixtures::Bytes image = fixtures::read_file(base + "_000.bin");
             image.pop_back();
             fixtures::write_file(base + "_000.bin", image);
         },
         Failure::Refused, "its header differs"},
    };
    // Each case starts from a fresh folder with sample 1 replaced, so there is a change that could
    // be reverted if the voice file were usable.
    for (const Case& c : cases) {
        TempDir dir;
        const std::string base = voice_folder::make(dir, voice_folder::tone_voice(2, wav::Format::Pcm16));
        ASSERT_TRUE(replace_sample(voice_sets::at(base), 1, tone_file(dir), ConvertOptions(), nullptr).ok());
        c.spoil(dir, base);
        // With the voice file unusable, nothing is marked changed and nothing can be reverted,
        // even though sample 1 was replaced.
        EXPECT_FALSE(can_revert(voice_sets::at(base))) << c.name;
        EXPECT_TRUE(changed_samples(voice_sets::at(base)).empty()) << c.name;
        const auto before = voice_folder::snapshot(dir.path());
        const Result r = revert_sample(voice_sets::at(base), 1);
        EXPECT_EQ(r.error().kind(), c.kind) << c.name;
        EXPECT_NE(message_of(r).Find(c.says), wxNOT_FOUND) << c.name << ": " << r.message();
        EXPECT_EQ(voice_folder::snapshot(dir.path()), before) << c.name;
    }
}

TEST(CheckVoice, ReportsEachProblemOnTheSampleThatHasIt) {
    TempDir dir;
    const int rate = 22050;
    fixtures::Voice v = voice_folder::tone_voice(9, wav::Format::Pcm16, rate, 0.5, 0.2);
    // 2: replaced by hand with a 44.1 kHz stereo file; 3: missing; 4: not a WAV;
    // 5: clipped; 6: only silence; 7: 0.5 s of silence before and after; 8: 10 dB quiet;
    // 9: normalised to one peak at full scale, which is no clipping.
    v.samples[1] = wav::encode(wav::Format::Pcm16, 44100, 2, wav::tone(44100, 2, 0.5, 440, 0.2));
    // Index 3 is sample 4; 343 to 348 fill indexes 8 and 4, samples 9 and 5.
    v.samples[3] = fixtures::Bytes{'n', 'o', 'p', 'e'};
    wav::Frames clipped = wav::tone(rate, 1, 0.5, 440, 0.2);
    // Copied before the clipping below, so sample 9 gets only the single +32767 while sample 5
    // gets two -32768 values in a row.
    wav::Frames peaked = clipped;
    peaked[100] = 32767;
    v.samples[8] = wav::encode(wav::Format::Pcm16, rate, 1, peaked);
    clipped[100] = clipped[101] = -32768;
    v.samples[4] = wav::encode(wav::Format::Pcm16, rate, 1, clipped);
    // Half a second of the constant value 3: a level this small counts as only silence, not as
    // sound.
    v.samples[5] = wav::encode(wav::Format::Pcm16, rate, 1, wav::Frames(size_t(rate / 2), 3));
    // rate / 2 = 11025 frames, the 0.5 s of silence put before and after the tone.
    wav::Frames padded(size_t(rate / 2), 0);
    const wav::Frames tone = wav::tone(rate, 1, 0.5, 440, 0.2);
    padded.insert(padded.end(), tone.begin(), tone.end());
    padded.resize(padded.size() + size_t(rate / 2), 0);
    v.samples[6] = wav::encode(wav::Format::Pcm16, rate, 1, padded);
    // 20·log10(3.2) ≈ 10.1, so this tone sits about 10 dB below the others.
    v.samples[7] = wav::encode(wav::Format::Pcm16, rate, 1, wav::tone(rate, 1, 0.5, 440, 0.2 / 3.2));
    const std::string base = voice_folder::make(dir, v);
    // Removed after the folder is made, so the voice file still lists sample 3 while its file is
    // missing.
    std::filesystem::remove(voice_folder::sample_path(base, 3));

    // One row per sample, including the missing and the unreadable ones.
    const std::vector<SampleCheck> rows = check_voice(voice_sets::at(base));
    ASSERT_EQ(rows.size(), 9u);
    using P = SampleProblem;
    EXPECT_EQ(problems_of(rows, 1), std::vector<P>{});
    EXPECT_EQ(problems_of(rows, 2), std::vector<P>{P::FormatDiffers});
    EXPECT_EQ(problems_of(rows, 3), std::vector<P>{P::Missing});
    EXPECT_EQ(problems_of(rows, 4), std::vector<P>{P::Unreadable});
    EXPECT_NE(rows[3].why.Find("not a WAV file"), wxNOT_FOUND) << rows[3].why;
    EXPECT_EQ(problems_of(rows, 5), std::vector<P>{P::Clipped});
    EXPECT_EQ(problems_of(rows, 6), std::vector<P>{P::OnlySilence});
    EXPECT_EQ(problems_of(rows, 7), (std::vector<P>{P::LeadingSilence, P::TrailingSilence}));
    EXPECT_EQ(problems_of(rows, 8), std::vector<P>{P::LoudnessOff});
    EXPECT_EQ(problems_of(rows, 9), std::vector<P>{});

    const SampleCheck& first = rows[0];
    EXPECT_TRUE(first.measured);
    EXPECT_EQ(format_text(first.format), "PCM 16-bit 22050 Hz mono");
    EXPECT_NEAR(first.seconds, 0.5, 1e-3);
    // 20·log10(0.2) ≈ -13.98, so the peak is near -14 dBFS.
    EXPECT_NEAR(first.peakDbfs, to_dbfs(0.2), 0.01);
    // Sample 9 is the same tone plus one peak, so a single sample barely moves its loudness.
    EXPECT_NEAR(first.loudnessLufs, rows[8].loudnessLufs, 1.5);
    EXPECT_EQ(format_text(rows[1].format), "PCM 16-bit 44100 Hz stereo");
}

TEST(CheckVoice, TheFixConvertsTheHandReplacedSampleAndNothingElse) {
    TempDir dir;
    fixtures::Voice v = voice_folder::tone_voice(5, wav::Format::ImaAdpcm, 22050, 0.5, 0.2, 512);
    // Sample 3 is 16-bit PCM at 44.1 kHz stereo among IMA ADPCM samples, and at 0.9 it is far
    // louder than their 0.2.
    v.samples[2] = wav::encode(wav::Format::Pcm16, 44100, 2, wav::tone(44100, 2, 0.6, 440, 0.9));
    const std::string base = voice_folder::make(dir, v);
    // Put in too loud as well: the fix levels it with the same chain as a replace.
    ASSERT_EQ(problems_of(check_voice(voice_sets::at(base)), 3),
              (std::vector<SampleProblem>{SampleProblem::FormatDiffers, SampleProblem::LoudnessOff}));
    const auto before = voice_folder::snapshot(dir.path());

    std::vector<ReplaceReport> done;
    // `done` receives one report for each sample the fix converted.
    const Result r = fix_sample_formats(voice_sets::at(base), ConvertOptions(), &done);
    ASSERT_TRUE(r.ok()) << r.message();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].number, 3);
    // Both problems of sample 3 are gone, so the conversion also levelled its loudness.
    for (const SampleCheck& row : check_voice(voice_sets::at(base))) EXPECT_TRUE(row.problems.empty()) << row.number;
    EXPECT_EQ(changed_samples(voice_sets::at(base)), std::vector<long>{3});
    // Leaving out sample 3's file, the folder must match its earlier snapshot exactly.
    auto after = voice_folder::snapshot(dir.path());
    after.erase(voice_folder::sample_path(base, 3));
    auto expected = before;
    expected.erase(voice_folder::sample_path(base, 3));
    EXPECT_EQ(after, expected);
    audio_files::Decoded d;
    ASSERT_TRUE(audio_files::read(voice_folder::sample_path(base, 3), d));
    // The pitch must survive resampling and the change of channels within 1 Hz.
    EXPECT_NEAR(audio_files::frequency(d.samples, d.rate), 440.0, 1.0);

    // Nothing left to convert: the second run writes nothing.
    const auto fixed = voice_folder::snapshot(dir.path());
    // The same vector is passed again and must come back empty, not holding the first run's
    // report.
    ASSERT_TRUE(fix_sample_formats(voice_sets::at(base), ConvertOptions(), &done).ok());
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(voice_folder::snapshot(dir.path()), fixed);
}

// Silence is judged against the voice's own samples: a voice whose samples all end in
// 350 ms of silence has nothing wrong, one that ends in a second does; and the dither
// of an 8-bit voice is silence too.
TEST(CheckVoice, JudgesSilenceAgainstTheVoicesOwnSamplesAndSeesItInEightBits) {
    const int rate = 22050;
    // A fixed seed makes the 8-bit dither, and with it the outcome, the same on every run.
    std::mt19937 rng(3);
    // The difference of two draws lies in -255..255, less than one 8-bit step of 256 in 16-bit
    // units.
    std::uniform_int_distribution<int> lsb(0, 255);
    // Builds lead seconds of zeros, a 0.4 s tone at 0.3 and tail seconds of zeros; in 8 bits every
    // frame, tone and silence alike, gets dither.
    auto sample = [&](wav::Format format, double lead, double tail, double hz) {
        wav::Frames pcm(size_t(lead * rate), 0);
        const wav::Frames tone = wav::tone(rate, 1, 0.4, hz, 0.3);
        pcm.insert(pcm.end(), tone.begin(), tone.end());
        pcm.resize(pcm.size() + size_t(tail * rate), 0);
        // An 8-bit file's silence is its dither: a step either way, now and then.
        if (format == wav::Format::Pcm8)
            for (int16_t& v : pcm) v = int16_t(std::clamp(v + lsb(rng) - lsb(rng), -32768, 32767));
        return wav::encode(format, rate, 1, pcm);
    };
    struct Case {
        const char* name;
        wav::Format format;
        double lead, tail;            // of every sample but sample 3
        double oddLead, oddTail;      // of sample 3
        std::vector<SampleProblem> odd;  // what sample 3 has
    };
    using P = SampleProblem;
    const Case cases[] = {
        {"the voice's samples end in 350 ms", wav::Format::Pcm16, 0.03, 0.35, 0.03, 0.40, {}},
        {"one sample ends in a second", wav::Format::Pcm16, 0.03, 0.35, 0.03, 1.0, {P::TrailingSilence}},
        {"8-bit, one sample with a second each side", wav::Format::Pcm8, 0.03, 0.03, 1.0, 1.0,
         {P::LeadingSilence, P::TrailingSilence}},
        {"8-bit, every sample as the others", wav::Format::Pcm8, 0.03, 0.03, 0.03, 0.03, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fixtures::Voice v;
        v.sentences = {{0, 1}};
        // Sample 3 is the odd one; the other four are tones of 320 to 400 Hz with the case's usual
        // lead and tail.
        for (int k = 1; k <= 5; ++k)
            v.samples.push_back(k == 3 ? sample(c.format, c.oddLead, c.oddTail, 400)
                                       : sample(c.format, c.lead, c.tail, 300 + 20 * k));
        const std::string base = voice_folder::make(dir, v);
        const std::vector<SampleCheck> rows = check_voice(voice_sets::at(base));
        // Only sample 3 may have problems, and exactly those its case lists.
        for (long n = 1; n <= 5; ++n)
            EXPECT_EQ(problems_of(rows, n), n == 3 ? c.odd : std::vector<P>{}) << "sample " << n;
    }
}
