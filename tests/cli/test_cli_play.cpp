// tembrix-vpm play: a sample or a sentence, from a voice file or a work folder, plays
// to its end under SDL's disk driver; what cannot be played fails with one line.
#include <gtest/gtest.h>

#include <chrono>

#include "audio/sound.h"
#include "support/playback_sound.h"
#include "support/disk_output.h"
#include "support/fixtures.h"
#include "support/run_tool.h"
#include "support/wav.h"

using fixtures::Bytes;
using fixtures::TempDir;
using fixtures::Voice;

namespace {

// Three IMA ADPCM samples of different pitch and length, as voices hold them.
Voice ImaVoice() {
    // Three mono IMA ADPCM tones at 22050 Hz: 0.3 s at 440 Hz, 0.5 s at 550 Hz and 0.2 s at 660
    // Hz. Their different lengths and pitches let each one be found in the output. All 194
    // sentences are created, and only the fifth is filled.
    Voice v;
    const double seconds[] = {0.3, 0.5, 0.2};
    const double hz[] = {440.0, 550.0, 660.0};
    for (int i = 0; i < 3; ++i)
        v.samples.push_back(wav::encode(wav::Format::ImaAdpcm, 22050, 1, wav::tone(22050, 1, seconds[i], hz[i])));
    v.sentences.resize(194);
    // Values are zero-based sample indexes, so 2 plays sample 3 and 0 plays sample 1.
    v.sentences[4] = {2, 3, 0, 0x8000};  // 3 and 0x8000 are at or above SampleCount 3
    return v;
}

// Decodes through the same loader the player uses. A load failure fails the test but still returns
// the sound, which may be empty.
Sound Decoded(const Bytes& wavFile) {
    Sound s;
    const Result loaded = playback_sound::load(wavFile.data(), wavFile.size(), s);
    EXPECT_TRUE(loaded) << loaded.message();
    return s;
}

class CliPlay : public testing::Test {
protected:
    // Runs "tembrix-vpm play ARGS", timing it; the output stream goes to m_output.
    run_tool::Result Play(const std::vector<std::string>& args, run_tool::Env env = {}) {
        // The caller's entries are appended after the disk-driver settings, so a case can add to
        // them (for example the "no audio device" driver).
        run_tool::Env all = run_tool::isolated_home(m_dir.path());
        all.emplace_back("SDL_AUDIODRIVER", "disk");
        all.emplace_back("SDL_DISKAUDIOFILE", m_output);
        all.insert(all.end(), env.begin(), env.end());
        std::vector<std::string> full{"play"};
        full.insert(full.end(), args.begin(), args.end());
        // The clock spans the whole process. Comparing m_took with the sound's duration shows that
        // "play" waited for the audio to finish before exiting.
        const auto t0 = std::chrono::steady_clock::now();
        run_tool::Result r = run_tool::vpm(full, all);
        m_took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return r;
    }

    TempDir m_dir;
    // This uses m_dir, which is declared above it and so is constructed first.
    std::string m_output = m_dir / "output.raw";
    double m_took = 0;
};

TEST_F(CliPlay, SampleOfAVoiceWithImaAdpcmSamplesPlaysToItsEnd) {
    const Voice voice = ImaVoice();
    const Bytes file = voice.build();
    const std::string vpm = m_dir / "German.vpm";
    fixtures::write_file(vpm, file);

    const run_tool::Result r = Play({vpm, "--sample", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Sound expected = Decoded(voice.samples[1]);
    EXPECT_GE(m_took, expected.Duration()) << "returned before the sample was heard";
    // find_sound gives a negative value when the decoded samples do not appear in the raw disk
    // output. Any value of 0 or above counts as found.
    EXPECT_GE(disk::find_sound(disk::read_output(m_output), expected.Samples()), 0)
        << "sample 2 is not in the output";
    // Read from inside the voice file: nothing written, no work folder.
    EXPECT_EQ(fixtures::read_file(vpm), file);
    EXPECT_FALSE(fixtures::exists(m_dir / "German"));
}

TEST_F(CliPlay, SentenceOfAVoicePlaysItsSamplesInOrderAndSkipsValuesNamingNoSample) {
    const Voice voice = ImaVoice();
    const std::string vpm = m_dir / "German.vpm";
    fixtures::write_file(vpm, voice.build());

    const run_tool::Result r = Play({vpm, "--sentence", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Sentence 5 holds the values 2, 3, 0 and 0x8000. 3 and 0x8000 are skipped, which leaves
    // sample 3 followed by sample 1, played back to back.
    Sound expected = Decoded(voice.samples[2]);  // values 2, 0: samples 3 and 1
    expected.Append(Decoded(voice.samples[0]));
    EXPECT_GE(m_took, expected.Duration());
    EXPECT_GE(disk::find_sound(disk::read_output(m_output), expected.Samples()), 0);
}

TEST_F(CliPlay, AnyFileOfAWorkFolderPlaysItsSamplesByNumber) {
    const Voice voice = ImaVoice();
    std::filesystem::create_directory(m_dir / "German");
    const std::string base = m_dir / "German/sample";
    fixtures::write_file(base + "_000.bin", voice.image());
    // The names are built as "_00" plus k+1, giving sample_001.wav to sample_003.wav. This only
    // holds while the voice has fewer than ten samples.
    for (size_t k = 0; k < voice.samples.size(); ++k)
        fixtures::write_file(base + "_00" + std::to_string(k + 1) + ".wav", voice.samples[k]);

    run_tool::Result r = Play({base + "_001.wav", "--sample", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GE(disk::find_sound(disk::read_output(m_output), Decoded(voice.samples[2]).Samples()), 0);

    // The header image alone is enough to find sentence 5. Its samples are then read from the .wav
    // files beside it.
    r = Play({base + "_000.bin", "--sentence", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    Sound expected = Decoded(voice.samples[2]);
    expected.Append(Decoded(voice.samples[0]));
    EXPECT_GE(disk::find_sound(disk::read_output(m_output), expected.Samples()), 0);
}

// Sentence 1 was left empty by resize. Since the disk driver creates its file only when the device
// opens, the absence of output.raw shows that no device was opened.
TEST_F(CliPlay, EmptySentencePlaysNothing) {
    const std::string vpm = m_dir / "German.vpm";
    fixtures::write_file(vpm, ImaVoice().build());
    const run_tool::Result r = Play({vpm, "--sentence", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fixtures::exists(m_output)) << "an empty sentence opened the audio device";
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the temporary folder
    int status;
    run_tool::Env env;
};

// Junk.vpm replaces sample 2 with 500 bytes that are not a WAV. Broken.vpm has a negative header
// size. Work/ holds the image and only sample_003.wav, so samples 1 and 2 are missing from it.
TEST_F(CliPlay, WhatCannotBePlayedFailsWithOneLine) {
    Voice voice = ImaVoice();
    fixtures::write_file(m_dir / "German.vpm", voice.build());
    Voice junk = voice;
    junk.samples[1] = Bytes(500, 0x41);
    fixtures::write_file(m_dir / "Junk.vpm", junk.build());
    Bytes broken = voice.build();
    fixtures::put16(broken, 16, 0x8000);  // header size out of range
    fixtures::write_file(m_dir / "Broken.vpm", broken);
    std::filesystem::create_directory(m_dir / "Work");
    fixtures::write_file(m_dir / "Work/sample_000.bin", voice.image());
    fixtures::write_file(m_dir / "Work/sample_003.wav", voice.samples[2]);  // 1 and 2 are missing

    // Command-line mistakes (no file, both or neither option, sample 0, sentence 195 of 194, an
    // unknown option) exit 2. Failures found while reading or playing exit 1.
    const Refusal table[] = {
        {"sample above the voice's count", {"@/German.vpm", "--sample", "4"}, 1, {}},
        {"sample that is not a WAV", {"@/Junk.vpm", "--sample", "2"}, 1, {}},
        {"malformed voice file", {"@/Broken.vpm", "--sample", "1"}, 1, {}},
        {"missing voice file", {"@/Missing.vpm", "--sample", "1"}, 1, {}},
        {"missing sample file", {"@/Work/sample_003.wav", "--sample", "2"}, 1, {}},
        {"sentence with a missing sample file", {"@/Work/sample_003.wav", "--sentence", "5"}, 1, {}},
        {"no audio device", {"@/German.vpm", "--sample", "1"}, 1, {{"SDL_AUDIODRIVER", "no-such-driver"}}},
        {"no FILE", {"--sample", "1"}, 2, {}},
        {"neither option", {"@/German.vpm"}, 2, {}},
        {"both options", {"@/German.vpm", "--sample", "1", "--sentence", "1"}, 2, {}},
        {"sample 0", {"@/German.vpm", "--sample", "0"}, 2, {}},
        {"sample not a number", {"@/German.vpm", "--sample", "two"}, 2, {}},
        {"sentence 195", {"@/German.vpm", "--sentence", "195"}, 2, {}},
        {"FILE of no voice", {"@/notes.txt", "--sample", "1"}, 1, {}},
        {"unknown option", {"@/German.vpm", "--sample", "1", "--loud"}, 2, {}},
    };
    // Each case must fail before any audio opens, so output.raw stays absent after every case, not
    // only after the last one.
    for (const Refusal& c : table) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            if (a[0] == '@') a = m_dir.path() + a.substr(1);
        const run_tool::Result r = Play(args, c.env);
        EXPECT_FALSE(r.signaled);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 1) {
            EXPECT_EQ(r.err_lines().size(), 1u) << r.err;
        }
        EXPECT_FALSE(fixtures::exists(m_output)) << "something was played";
    }
    EXPECT_FALSE(fixtures::exists(m_dir / "German")) << "a work folder was created";
}

// A sentence naming a 100 KB sample 15,985 times plays the window's cap of sound,
// not ten hours of it, and holds no more than that in memory (the driver runs
// unpaced here, so the test is quick).
TEST_F(CliPlay, ASentenceRepeatingASampleIsCutAtTheSentenceCap) {
    Voice voice;
    // 100 × 1024 bytes / 2 bytes per sample / 22050 Hz ≈ 2.32 s per sample. Repeated 15985 times,
    // that would make about 37,100 s, some ten hours.
    const double seconds = 100.0 * 1024 / 2 / 22050;  // 100 KB of 16-bit samples
    voice.samples.push_back(wav::encode(wav::Format::Pcm16, 22050, 1, wav::tone(22050, 1, seconds, 440.0, 0.5)));
    voice.sentences.resize(194);
    voice.sentences[0] = std::vector<uint16_t>(15985, 0);
    // 796 + 2 × 15985 = 32766, one below the int16_t maximum of 32767.
    voice.headerSize = int16_t(796 + 2 * 15985);  // the sentence fills the largest header
    const std::string vpm = m_dir / "Repeats.vpm";
    fixtures::write_file(vpm, voice.build());

    const run_tool::Result r = Play({vpm, "--sentence", "1"}, {{"SDL_DISKAUDIODELAY", "0"}});
    ASSERT_EQ(r.status, 0) << r.err;
    const disk::Pcm out = disk::read_output(m_output);
    size_t heard = 0;
    // Counts the non-zero output values. A 440 Hz tone at half amplitude is silent only at its
    // zero crossings, so this count measures how long it played.
    for (int16_t v : out) heard += v != 0;
    // Sixty seconds of tone: all but its few zero crossings are heard.
    EXPECT_GT(heard, size_t(59) * Sound::kRate);
    EXPECT_LT(heard, size_t(61) * Sound::kRate);
    // 1000 × 1024 KB is about 1 GB, ten times the 100 MB goal. Peak memory would grow far beyond
    // it if the whole ten hours were decoded at once.
    EXPECT_LT(r.peakRssKb, 1000 * 1024) << "goal: 100 MB";
}

TEST_F(CliPlay, HelpDescribesTheCommand) {
    const run_tool::Result r = Play({"--help"});
    EXPECT_EQ(r.status, 0);
    // "play --help" must exit 0 and name the "--sentence N" option in its text on stdout.
    EXPECT_NE(r.out.find("--sentence N"), std::string::npos) << r.out;
}

}  // namespace
