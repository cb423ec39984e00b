// Peak memory of the commands that read a user's audio or a voice's sample, as whole
// processes (the tool's maximum resident set, from wait4), beside the tool's own floor
// (info of the same voice) in the same run:
//   replace_*_mb   tembrix-vpm replace of a 22050 Hz mono voice's sample from
//                  mono_192k   59 s, mono, 192 kHz, 16-bit WAV (22 MB)
//                  8ch_192k    59 s, 8 channels, 192 kHz, 16-bit WAV (181 MB)
//                  1024ch      14 s, 1024 channels, 10 kHz, 16-bit WAV (287 MB)
//                  float_8ch   59 s, 8 channels, 48 kHz, 32-bit float WAV (90 MB)
//                  Goal: each under 64 MB.
//   check_mb, replace_mb, speak_mb
//                  tembrix-vpm check, replace (of sample 2 from a half-second WAV) and
//                  speak (sample 2, through --command of a two-line script) of a voice
//                  whose work folder holds a 60 s, 8-channel, 192 kHz, 16-bit sample
//                  (184 MB): each reads it for the survey of the voice.
//                  speak_12ch_output_mb: speak whose command writes 14 s of 12 channels
//                  at 192 kHz (62 MiB), read mixed down as it comes.
//                  Goal: each under 64 MB.
//   revert_mb      tembrix-vpm revert of a 1.5 GB sample of a sparse voice file.
//                  Goal: under 16 MB above the floor.
//   floor_mb       tembrix-vpm info of the voice.
// The inputs are written a piece at a time and removed afterwards (about 600 MB of disk).
//   build/bench/bench_input_memory
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "support/fixtures.h"
#include "support/voice_folder.h"
#include "support/wav.h"

namespace {

namespace fs = std::filesystem;

fs::path g_dir;
std::vector<std::string> g_env;

// Runs the tool with `args`; its peak resident set in MB. Aborts when it fails.
double max_rss_mb(const std::vector<std::string>& argv) {
    const bench_child::Run r = bench_child::run(argv, g_env);
    if (!r.ok) std::abort();
    return r.maxRssMb;
}

void put16(FILE* f, uint16_t v) {
    std::fputc(v & 0xFF, f);
    std::fputc(v >> 8, f);
}
void put32(FILE* f, uint32_t v) {
    put16(f, uint16_t(v & 0xFFFF));
    put16(f, uint16_t(v >> 16));
}

// A WAV of a 440 Hz tone in every channel, 16-bit PCM or 32-bit float, written a
// few frames at a time: a child's peak memory counts what this process held when it
// started the child, so this one stays small.
void write_tone(const fs::path& path, int rate, int channels, int seconds, bool floats) {
    constexpr size_t kPieceFrames = 64;
    const uint16_t bytesPerSample = floats ? 4 : 2;
    const uint64_t frames = uint64_t(rate) * uint64_t(seconds);
    const uint32_t dataSize = uint32_t(frames * uint64_t(channels) * bytesPerSample);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + dataSize);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, floats ? 3 : 1);
    put16(f, uint16_t(channels));
    put32(f, uint32_t(rate));
    put32(f, uint32_t(rate) * uint32_t(channels) * bytesPerSample);
    put16(f, uint16_t(channels * bytesPerSample));
    put16(f, uint16_t(8 * bytesPerSample));
    std::fwrite("data", 1, 4, f);
    put32(f, dataSize);
    std::vector<uint8_t> piece(kPieceFrames * size_t(channels) * bytesPerSample);
    for (uint64_t at = 0; at < frames; at += kPieceFrames) {
        const size_t n = size_t(std::min<uint64_t>(kPieceFrames, frames - at));
        uint8_t* p = piece.data();
        for (size_t i = 0; i < n; ++i) {
            const float v = 0.4f * float(std::sin(2 * M_PI * 440.0 * double(at + i) / rate));
            for (int c = 0; c < channels; ++c, p += bytesPerSample) {
                if (floats) {
                    std::memcpy(p, &v, 4);
                } else {
                    const int16_t x = int16_t(v * 32767);
                    p[0] = uint8_t(x & 0xFF);
                    p[1] = uint8_t((x >> 8) & 0xFF);
                }
            }
        }
        const size_t bytes = size_t(p - piece.data());
        if (std::fwrite(piece.data(), 1, bytes, f) != bytes) std::abort();
    }
    if (std::fclose(f) != 0) std::abort();
}

std::string voice_path() { return (g_dir / "Voice.vpm").string(); }

void BM_ReplaceFromLargeInputs(benchmark::State& state) {
    const struct {
        const char* name;
        int rate, channels, seconds;
        bool floats;
    } inputs[] = {
        {"mono_192k", 192000, 1, 59, false},
        {"8ch_192k", 192000, 8, 59, false},
        {"1024ch", 10000, 1024, 14, false},
        {"float_8ch", 48000, 8, 59, true},
    };
    for (auto _ : state) {
        state.counters["floor_mb"] = max_rss_mb({TEMBRIX_VPM_TOOL, "info", voice_path()});
        for (const auto& in : inputs) {
            const fs::path input = g_dir / (std::string(in.name) + ".wav");
            write_tone(input, in.rate, in.channels, in.seconds, in.floats);
            state.counters[std::string("replace_") + in.name + "_mb"] =
                max_rss_mb({TEMBRIX_VPM_TOOL, "replace", voice_path(), "2", input.string()});
            fs::remove(input);
        }
    }
}
BENCHMARK(BM_ReplaceFromLargeInputs)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SurveyWithALargeSample(benchmark::State& state) {
    const fs::path big = g_dir / "Voice" / "sample_003.wav";
    const fixtures::Bytes kept = fixtures::read_file(big.string());
    write_tone(big, 192000, 8, 60, false);
    // A half-second tone: the input of replace, and what the speech command "says".
    const fs::path tone = g_dir / "tone.wav";
    fixtures::write_file(tone.string(), fixtures::read_file((g_dir / "Voice" / "sample_001.wav").string()));
    const fs::path script = g_dir / "say.sh";
    fixtures::write_text(script.string(), "#!/bin/sh\ncp '" + tone.string() + "' \"$1\"\n");
    fs::permissions(script, fs::perms::owner_all);
    for (auto _ : state) {
        state.counters["floor_mb"] = max_rss_mb({TEMBRIX_VPM_TOOL, "info", voice_path()});
        state.counters["check_mb"] = max_rss_mb({TEMBRIX_VPM_TOOL, "check", voice_path()});
        state.counters["replace_mb"] = max_rss_mb({TEMBRIX_VPM_TOOL, "replace", voice_path(), "2", tone.string()});
        state.counters["speak_mb"] = max_rss_mb({TEMBRIX_VPM_TOOL, "speak", voice_path(), "2", "--text", "zwei",
                                                 "--command", script.string() + " {out}"});
    }
    fixtures::write_file(big.string(), kept);
    // The speech command's own output as large as it may be: 14 s of 12 channels at 192 kHz (62 MiB).
    write_tone(tone, 192000, 12, 14, false);
    state.counters["speak_12ch_output_mb"] = max_rss_mb({TEMBRIX_VPM_TOOL, "speak", voice_path(), "2", "--text",
                                                         "zwei", "--command", script.string() + " {out}"});
    fs::remove(tone);
}
BENCHMARK(BM_SurveyWithALargeSample)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RevertHugeSample(benchmark::State& state) {
    // The voice's last sample made 1.5 GB long, in a hole at the end of the file: its
    // table entry lies past the header bytes revert compares with the header image.
    constexpr uint32_t kHuge = 1536u * 1024 * 1024;
    const fixtures::Voice v = voice_folder::tone_voice(3, wav::Format::Pcm16);
    fixtures::Bytes file = v.build();
    const size_t entry = size_t(v.headerSize) + 8 * 2;
    uint32_t offset = 0;
    for (int k = 0; k < 4; ++k) offset |= uint32_t(file[entry + size_t(k)]) << (8 * k);
    for (int k = 0; k < 4; ++k) file[entry + 4 + size_t(k)] = uint8_t(kHuge >> (8 * k));
    file.resize(offset);
    fixtures::write_file(voice_path(), file);
    if (::truncate(voice_path().c_str(), off_t(offset) + off_t(kHuge)) != 0) std::abort();
    for (auto _ : state) {
        state.counters["floor_mb"] = max_rss_mb({TEMBRIX_VPM_TOOL, "info", voice_path()});
        state.counters["revert_mb"] = max_rss_mb({TEMBRIX_VPM_TOOL, "revert", voice_path(), "3"});
        fs::remove(g_dir / "Voice" / "sample_003.wav");
    }
    fixtures::write_file(voice_path(), v.build());
}
BENCHMARK(BM_RevertHugeSample)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    g_dir = fs::temp_directory_path() / ("tembrix-bench-input-" + std::to_string(::getpid()));
    g_env = bench_child::isolated_environment(g_dir);
    // A 22050 Hz mono voice of three half-second tones, with its work folder.
    const fixtures::Voice v = voice_folder::tone_voice(3, wav::Format::Pcm16);
    fixtures::write_file(voice_path(), v.build());
    fs::create_directories(g_dir / "Voice");
    fixtures::write_file((g_dir / "Voice" / "sample_000.bin").string(), v.image());
    for (size_t k = 0; k < v.samples.size(); ++k)
        fixtures::write_file(voice_folder::sample_path((g_dir / "Voice" / "sample").string(), long(k + 1)),
                             v.samples[k]);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(g_dir);
    return 0;
}
