// How plays behave in time: async returns at once, Stop cuts off, a new play
// replaces the old one at once, a sync sentence lasts as long as its samples, and a
// machine without an audio device fails cleanly.
#include "support/disk_output.h"
#include "sound_fixture.h"
#include "support/wav.h"

namespace {

using disk::Pcm;
using wav::Format;

Sound Tone(double seconds, double hz = 440.0, Format f = Format::Pcm16, int rate = 22050, int channels = 1) {
    const wav::Bytes b = wav::encode(f, rate, channels, wav::tone(rate, channels, seconds, hz));
    Sound s;
    const Result loaded = s.Create(b.data(), b.size());
    EXPECT_TRUE(loaded) << loaded.message();
    return s;
}

// Waits, for at most `limit` seconds, until nothing plays.
bool WaitUntilQuiet(double limit) {
    const auto t0 = Clock::now();
    while (Sound::IsPlaying()) {
        if (SecondsSince(t0) > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST_F(SoundTest, AsyncPlayReturnsAtOnceAndPlaysToTheEnd) {
    const Sound sound = Tone(1.5);
    const auto t0 = Clock::now();
    ASSERT_TRUE(sound.Play(Sound::ASYNC));
    EXPECT_LT(SecondsSince(t0), 0.5) << "an async play waited for the sound";
    EXPECT_TRUE(Sound::IsPlaying());
    ASSERT_TRUE(WaitUntilQuiet(5.0));
    EXPECT_GE(SecondsSince(t0), sound.Duration());
    Sound::Shutdown();
    EXPECT_GE(disk::find_sound(disk::read_output(m_output), sound.Samples()), 0);
}

TEST_F(SoundTest, StopCutsTheSoundOff) {
    const Sound sound = Tone(2.0);
    ASSERT_TRUE(sound.Play(Sound::ASYNC));
    Sleep(0.3);
    Sound::Stop();
    EXPECT_FALSE(Sound::IsPlaying());
    Sleep(0.2);  // nothing may follow once stopped
    Sound::Shutdown();

    const Pcm out = disk::read_output(m_output);
    const long start = disk::locate_start(out, sound.Samples());
    ASSERT_GE(start, 0) << "the sound never started";
    const size_t heard = disk::matching_prefix(out, start, sound.Samples());
    EXPECT_GT(heard, size_t(0.1 * Sound::kRate));
    EXPECT_LT(heard, sound.Samples().size() / 2);
    EXPECT_TRUE(disk::all_silent(out, size_t(start) + heard)) << "sound after the cut";
}

// A click over a playing sound: the device stays open, the new sound reaches it at
// its next buffer (about 11 ms; the bound here is ten times the goal), and nothing
// of the old one is heard after the cut.
TEST_F(SoundTest, SecondPlayReplacesTheFirstAtOnceWithNoTail) {
    const Sound first = Tone(2.0, 440.0);
    const Sound second = Tone(0.3, 660.0, Format::ImaAdpcm);
    ASSERT_TRUE(first.Play(Sound::ASYNC));
    Sleep(0.3);
    const auto t0 = Clock::now();
    ASSERT_TRUE(second.Play(Sound::ASYNC));
    while (Sound::PendingFrames() >= second.Samples().size() && SecondsSince(t0) < 1.0) {
    }
    EXPECT_LT(SecondsSince(t0), 0.15) << "the new sound waited for the device";
    ASSERT_TRUE(WaitUntilQuiet(5.0));
    Sound::Shutdown();

    const Pcm out = disk::read_output(m_output);
    const long firstStart = disk::locate_start(out, first.Samples());
    ASSERT_GE(firstStart, 0);
    const size_t firstHeard = disk::matching_prefix(out, firstStart, first.Samples());
    EXPECT_LT(firstHeard, first.Samples().size() / 2);
    const long secondStart = disk::find_sound(out, second.Samples());
    ASSERT_GE(secondStart, 0) << "the second sound is not in the output";
    // Between the two and after the second: silence, nothing more of the first.
    const size_t firstEnd = size_t(firstStart) + firstHeard;
    ASSERT_LE(firstEnd, size_t(secondStart));
    EXPECT_TRUE(std::all_of(out.begin() + long(firstEnd), out.begin() + secondStart, [](int16_t v) { return v == 0; }));
    EXPECT_TRUE(disk::all_silent(out, size_t(secondStart) + second.Samples().size()));
}

// A sentence: sample files of different kinds, joined and played to the end.
TEST_F(SoundTest, SyncSentenceTakesTheSumOfItsSamplesAndPlaysThemBackToBack) {
    const wav::Bytes files[] = {
        wav::encode(Format::ImaAdpcm, 22050, 1, wav::tone(22050, 1, 0.4, 440.0)),
        wav::encode(Format::Pcm16, 44100, 2, wav::tone(44100, 2, 0.3, 550.0)),
        wav::encode(Format::Pcm8, 11025, 1, wav::tone(11025, 1, 0.5, 330.0)),
    };
    Sound sentence;
    double sum = 0;
    for (size_t i = 0; i < std::size(files); ++i) {
        const std::string path = m_dir / ("sample_00" + std::to_string(i + 1) + ".wav");
        fixtures::write_file(path, files[i]);
        Sound sample;
        const Result sampleLoaded = sample.Create(path);
        ASSERT_TRUE(sampleLoaded) << sampleLoaded.message();
        sum += sample.Duration();
        sentence.Append(sample);
    }
    EXPECT_DOUBLE_EQ(sentence.Duration(), sum);

    const auto t0 = Clock::now();
    ASSERT_TRUE(sentence.Play(Sound::SYNC));
    const double took = SecondsSince(t0);
    EXPECT_GE(took, sum) << "returned before the sentence was heard";
    EXPECT_LT(took, sum + 1.0);
    EXPECT_FALSE(Sound::IsPlaying());
    Sound::Shutdown();
    EXPECT_GE(disk::find_sound(disk::read_output(m_output), sentence.Samples()), 0);
}

TEST_F(SoundTest, PlaysAgainAfterShutdown) {
    const Sound sound = Tone(0.1);
    ASSERT_TRUE(sound.Play(Sound::SYNC));
    Sound::Shutdown();
    Sound::Shutdown();  // twice is harmless
    const std::string again = m_dir / "again.raw";
    SetOutput(again);
    ASSERT_TRUE(sound.Play(Sound::SYNC));
    Sound::Shutdown();
    EXPECT_GE(disk::find_sound(disk::read_output(again), sound.Samples()), 0);
}

TEST_F(SoundTest, NoAudioDeviceMakesPlayFail) {
    const Sound sound = Tone(0.5);
    Sound::Shutdown();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const auto t0 = Clock::now();
    EXPECT_FALSE(sound.Play(Sound::SYNC));
    const Result refused = sound.Play(Sound::ASYNC);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), Failure::NoDevice);
    EXPECT_FALSE(refused.message().empty());
    EXPECT_FALSE(Sound::IsPlaying());
    Sound::Stop();
    EXPECT_LT(SecondsSince(t0), sound.Duration()) << "waited for a sound nobody hears";
    Sound::Shutdown();
    setenv("SDL_AUDIODRIVER", "disk", 1);
}

}  // namespace
