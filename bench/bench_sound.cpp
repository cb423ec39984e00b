// Sound latency under SDL's disk driver: how long from Play(ASYNC) until the first
// frame of the sound leaves the player's queue for the device (goal: under 15 ms
// for a play over a playing sound), how long Stop takes to cut a playing sound
// off, and how much longer than its sound a SYNC play holds its caller. Also the
// cost of decoding a voice sample, and of a recording's Poll while a take runs
// (the window polls from its timer: goal under 1 ms). LoadMinuteForPlayback: a
// 60 s sample file (22050 Hz, 16-bit mono) decoded and resampled to the output rate,
// as the window and the tool load it (goal: under 50 ms), beside sox doing the same
// ("sox in.wav -r 48000 out.wav", a whole process) where sox is installed.
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null build/bench/bench_sound
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/capture.h"
#include "child_process.h"
#include "audio/sound.h"
#include "support/playback_sound.h"
#include "support/capture_input.h"
#include "support/fixtures.h"
#include "support/wav.h"

namespace {

using Clock = std::chrono::steady_clock;

Sound MakeTone(double seconds) {
    const wav::Bytes b = wav::encode(wav::Format::ImaAdpcm, 22050, 1, wav::tone(22050, 1, seconds));
    return playback_sound::of(b.data(), b.size());
}

// Spins until the device has taken the first frames of the queued sound.
bool WaitForFirstFrame(size_t queued, Clock::time_point limit) {
    while (Sound::PendingFrames() >= queued)
        if (Clock::now() > limit) return false;
    return true;
}

// Play(ASYNC) with no sound playing: the device is opened by the play.
void BM_PlayAsyncToFirstFrame(benchmark::State& state) {
    const Sound sound = MakeTone(2.0);
    const bool replacing = state.range(0) != 0;
    const Sound other = MakeTone(2.0);
    double callSeconds = 0;
    for (auto _ : state) {
        if (replacing) {
            other.Play(Sound::ASYNC).discard();  // a sound is playing when the new play starts
            WaitForFirstFrame(other.Samples().size(), Clock::now() + std::chrono::seconds(2));
        } else {
            Sound::Stop();
        }
        const auto t0 = Clock::now();
        if (const Result played = sound.Play(Sound::ASYNC); !played) {
            state.SkipWithError(("no audio device: " + played.message()).c_str());
            break;
        }
        const auto returned = Clock::now();
        if (!WaitForFirstFrame(sound.Samples().size(), t0 + std::chrono::seconds(2))) {
            state.SkipWithError("the device never took a frame");
            break;
        }
        const auto t1 = Clock::now();
        callSeconds += std::chrono::duration<double>(returned - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    Sound::Stop();
    state.counters["play_call_ms"] = benchmark::Counter(callSeconds * 1e3 / double(state.iterations()));
}
BENCHMARK(BM_PlayAsyncToFirstFrame)
    ->ArgName("replacing")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

// Stop while a sound plays.
void BM_Stop(benchmark::State& state) {
    const Sound sound = MakeTone(2.0);
    for (auto _ : state) {
        if (const Result played = sound.Play(Sound::ASYNC); !played) {
            state.SkipWithError(("no audio device: " + played.message()).c_str());
            break;
        }
        WaitForFirstFrame(sound.Samples().size(), Clock::now() + std::chrono::seconds(2));
        const auto t0 = Clock::now();
        Sound::Stop();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_Stop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Play(SYNC) of a 0.3 s sound: the time beyond the sound itself (the device's last
// buffer and the tail), reported as overrun_ms.
void BM_SyncPlayOverrun(benchmark::State& state) {
    const Sound sound = MakeTone(0.3);
    double overrun = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (const Result played = sound.Play(Sound::SYNC); !played) {
            state.SkipWithError(("no audio device: " + played.message()).c_str());
            break;
        }
        const double took = std::chrono::duration<double>(Clock::now() - t0).count();
        overrun += took - sound.Duration();
        state.SetIterationTime(took);
    }
    state.counters["overrun_ms"] = benchmark::Counter(overrun * 1e3 / double(std::max<int64_t>(1, state.iterations())));
}
BENCHMARK(BM_SyncPlayOverrun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Capture::Poll while a paced take of silence runs.
void BM_CapturePoll(benchmark::State& state) {
    fixtures::TempDir dir;
    capture_input::write(dir / "input.raw", capture_input::silence(1.0));
    capture_input::use(dir / "input.raw", true);
    Capture capture;
    if (const Result started = capture.Start(); !started) {
        state.SkipWithError(("no capture device: " + started.message()).c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(capture.Poll());
    capture.Stop();
    unsetenv("SDL_DISKAUDIOFILEIN");
    unsetenv("SDL_DISKAUDIODELAY");
}
BENCHMARK(BM_CapturePoll)->Unit(benchmark::kMicrosecond);

// Decoding and converting a one-second IMA ADPCM voice sample (22050 Hz mono).
void BM_DecodeVoiceSample(benchmark::State& state) {
    const wav::Bytes b = wav::encode(wav::Format::ImaAdpcm, 22050, 1, wav::tone(22050, 1, 1.0));
    for (auto _ : state) {
        const Sound s = playback_sound::of(b.data(), b.size());
        benchmark::DoNotOptimize(s.Samples().data());
    }
}
BENCHMARK(BM_DecodeVoiceSample)->Unit(benchmark::kMicrosecond);

// A minute of a voice sample in a file of its own.
std::string MinuteFile() {
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "tembrix-bench-minute.wav").string();
        fixtures::write_file(p, wav::encode(wav::Format::Pcm16, 22050, 1, wav::tone(22050, 1, 60.0)));
        return p;
    }();
    return path;
}

void BM_LoadMinuteForPlayback(benchmark::State& state) {
    const std::string path = MinuteFile();
    for (auto _ : state) {
        Sound s;
        if (!playback_sound::load(path, s)) state.SkipWithError("the minute was refused");
        benchmark::DoNotOptimize(s.Samples().data());
    }
}
BENCHMARK(BM_LoadMinuteForPlayback)->Unit(benchmark::kMillisecond);

void BM_SoxResamplesAMinute(benchmark::State& state) {
    const char* sox = "/usr/bin/sox";
    if (!std::filesystem::exists(sox)) {
        state.SkipWithError("sox is not installed");
        return;
    }
    const std::string in = MinuteFile(), out = in + ".48k.wav";
    for (auto _ : state) {
        const bench_child::Run r = bench_child::run({sox, in, "-r", "48000", out}, {});
        if (!r.ok) state.SkipWithError("sox failed");
    }
    std::filesystem::remove(out);
}
BENCHMARK(BM_SoxResamplesAMinute)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless by default; a real device is measured by setting SDL_AUDIODRIVER.
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Sound::Shutdown();
    std::filesystem::remove(MinuteFile());
    return 0;
}
