// How plays behave in time: async returns while the sound is still queued, Stop cuts
// off, a new play replaces the old one with nothing of it after the cut, a sync
// sentence lasts at least as long as its samples, and a machine without an audio
// device fails cleanly. How fast is a figure of bench_sound, not a limit here.
#include <filesystem>
#include <cmath>
#include <functional>
#include <vector>

#include "support/disk_output.h"
#include "sound_fixture.h"
#include "support/playback_sound.h"
#include "support/wav.h"

namespace {

using disk::Pcm;
using wav::Format;

Sound Tone(double seconds, double hz = 440.0, Format f = Format::Pcm16, int rate = 22050, int channels = 1) {
    const wav::Bytes b = wav::encode(f, rate, channels, wav::tone(rate, channels, seconds, hz));
    Sound s;
    const Result loaded = playback_sound::load(b.data(), b.size(), s);
    EXPECT_TRUE(loaded) << loaded.message();
    return s;
}

// Waits until pred() holds; false when it does not within `limit` seconds (a
// bound for a test that fails, never reached by one that passes).
bool WaitUntil(const std::function<bool()>& pred, double limit = 30.0) {
    const auto t0 = Clock::now();
    while (!pred()) {
        if (SecondsSince(t0) > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool WaitUntilQuiet() { return WaitUntil([] { return !Sound::IsPlaying(); }); }

// Waits until the device has taken `frames` frames of the playing sound `s`.
bool WaitUntilTaken(const Sound& s, size_t frames) {
    return WaitUntil([&] { return s.Samples().size() - Sound::PendingFrames() >= frames; });
}

TEST_F(SoundTest, AsyncPlayReturnsAtOnceAndPlaysToTheEnd) {
    const Sound sound = Tone(1.5);
    const auto t0 = Clock::now();
    ASSERT_TRUE(sound.Play(Sound::ASYNC));
    EXPECT_GT(Sound::PendingFrames(), 0u) << "an async play waited for the sound";
    EXPECT_TRUE(Sound::IsPlaying());
    ASSERT_TRUE(WaitUntilQuiet());
    EXPECT_GE(SecondsSince(t0), sound.Duration());
    Sound::Shutdown();
    EXPECT_GE(disk::find_sound(disk::read_output(m_output), sound.Samples()), 0);
}

TEST_F(SoundTest, StopCutsTheSoundOff) {
    const Sound sound = Tone(5.0);
    ASSERT_TRUE(sound.Play(Sound::ASYNC));
    ASSERT_TRUE(WaitUntilTaken(sound, size_t(0.1 * Sound::kRate)));
    Sound::Stop();
    EXPECT_FALSE(Sound::IsPlaying());
    EXPECT_EQ(Sound::PendingFrames(), 0u);
    Sound::Shutdown();  // the driver's thread has written its last buffer

    const Pcm out = disk::read_output(m_output);
    const long start = disk::locate_start(out, sound.Samples());
    ASSERT_GE(start, 0) << "the sound never started";
    const size_t heard = disk::matching_prefix(out, start, sound.Samples());
    EXPECT_GE(heard, size_t(0.1 * Sound::kRate));
    EXPECT_LT(heard, sound.Samples().size());
    EXPECT_TRUE(disk::all_silent(out, size_t(start) + heard)) << "sound after the cut";
}

// A click over a playing sound: the device stays open, the new sound follows the
// cut with silence at most between, and nothing of the old one is heard after it.
// (How soon it reaches the device: bench_sound, replacing.)
TEST_F(SoundTest, SecondPlayReplacesTheFirstWithNoTail) {
    const Sound first = Tone(5.0, 440.0);
    const Sound second = Tone(0.3, 660.0, Format::ImaAdpcm);
    ASSERT_TRUE(first.Play(Sound::ASYNC));
    ASSERT_TRUE(WaitUntilTaken(first, size_t(0.1 * Sound::kRate)));
    ASSERT_TRUE(second.Play(Sound::ASYNC));
    ASSERT_TRUE(WaitUntilQuiet());
    Sound::Shutdown();

    const Pcm out = disk::read_output(m_output);
    const long firstStart = disk::locate_start(out, first.Samples());
    ASSERT_GE(firstStart, 0);
    const size_t firstHeard = disk::matching_prefix(out, firstStart, first.Samples());
    EXPECT_LT(firstHeard, first.Samples().size());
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
        const Result sampleLoaded = playback_sound::load(path, sample);
        ASSERT_TRUE(sampleLoaded) << sampleLoaded.message();
        sum += sample.Duration();
        sentence.Append(sample);
    }
    EXPECT_DOUBLE_EQ(sentence.Duration(), sum);

    const auto t0 = Clock::now();
    ASSERT_TRUE(sentence.Play(Sound::SYNC));
    const double took = SecondsSince(t0);
    EXPECT_GE(took, sum) << "returned before the sentence was heard";
    EXPECT_FALSE(Sound::IsPlaying());
    Sound::Shutdown();
    EXPECT_GE(disk::find_sound(disk::read_output(m_output), sentence.Samples()), 0);
}

// A range plays frames a..b of the sound and nothing around them; the position
// runs from a to b with what the device has taken, and stays where a stop left it.
TEST_F(SoundTest, ARangePlaysItsFramesAndThePositionFollowsThem) {
    // A rising tone, so that every stretch of it is found in one place only.
    Sound sound;
    std::vector<float> sweep(size_t(Sound::kRate));
    for (size_t i = 0; i < sweep.size(); ++i) {
        const double t = double(i) / Sound::kRate;
        sweep[i] = float(0.5 * std::sin(2 * M_PI * (200.0 * t + 400.0 * t * t)));
    }
    ASSERT_TRUE(sound.Create(sweep));
    const size_t from = 12000, to = 30000;
    const Pcm range(sound.Samples().begin() + long(from), sound.Samples().begin() + long(to));

    ASSERT_TRUE(sound.PlayRange(from, to, Sound::ASYNC));
    EXPECT_GE(Sound::Position(), from);
    EXPECT_LT(Sound::Position(), to) << "the position ran ahead of the device";
    ASSERT_TRUE(WaitUntilQuiet());
    EXPECT_EQ(Sound::Position(), to);
    Sound::Shutdown();
    const Pcm out = disk::read_output(m_output);
    const long start = disk::find_sound(out, range);
    ASSERT_GE(start, 0) << "the range is not in the output";
    EXPECT_TRUE(disk::all_silent(out, size_t(start) + range.size())) << "frames after the range";
    EXPECT_TRUE(std::all_of(out.begin(), out.begin() + start, [](int16_t v) { return v == 0; }))
        << "frames before the range";

    // Stopped halfway: the position is what was taken, and a stop keeps it.
    const std::string stopped = m_dir / "stopped.raw";
    SetOutput(stopped);
    ASSERT_TRUE(sound.PlayRange(from, to, Sound::ASYNC));
    ASSERT_TRUE(WaitUntil([&] { return Sound::Position() >= from + 4800; }));
    Sound::Stop();
    const size_t stoppedAt = Sound::Position();
    EXPECT_GE(stoppedAt, from + 4800);
    EXPECT_LT(stoppedAt, to);
    // The paused device goes on taking buffers (of silence): once it has taken a few
    // more, a position that were still counting would have moved.
    constexpr uintmax_t kBufferBytes = 480 * sizeof(int16_t);  // the sound layer's 10 ms device buffer
    const auto written = [&] { return std::filesystem::file_size(stopped); };
    const uintmax_t atStop = written();
    ASSERT_TRUE(WaitUntil([&] { return written() >= atStop + 3 * kBufferBytes; }));
    EXPECT_EQ(Sound::Position(), stoppedAt);

    // Ranges that hold nothing are refused; one past the end is cut to it.
    EXPECT_FALSE(sound.PlayRange(to, to));
    EXPECT_FALSE(sound.PlayRange(sound.Frames(), sound.Frames() + 10));
    EXPECT_TRUE(sound.PlayRange(sound.Frames() - 10, sound.Frames() + 10, Sound::SYNC));
    EXPECT_EQ(Sound::Position(), sound.Frames());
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
    // Long enough that no busy machine takes as long to fail.
    const Sound sound = Tone(20.0);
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

// A file cut short plays to its last sample.
TEST_F(SoundTest, FileCutShortPlaysToItsLastSample) {
    const wav::Bytes whole = wav::encode(Format::ImaAdpcm, 22050, 1, wav::tone(22050, 1, 0.4));
    const wav::Bytes cut(whole.begin(), whole.begin() + long(whole.size() * 2 / 3));
    fixtures::write_file(m_dir / "sample_007.wav", cut);
    Sound sound;
    const Result soundLoaded = playback_sound::load(m_dir / "sample_007.wav", sound);
    ASSERT_TRUE(soundLoaded) << soundLoaded.message();
    ASSERT_TRUE(sound.Play(Sound::SYNC));
    Sound::Shutdown();
    EXPECT_GE(disk::find_sound(disk::read_output(m_output), sound.Samples()), 0);
}

}  // namespace
