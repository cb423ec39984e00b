// Replacing a sample and checking a voice, on a work folder shaped like a real
// voice: 135 samples of 0.4 to 1.6 s, 22050 Hz mono, in 16-bit PCM or IMA ADPCM.
//   BM_Replace         one sample from a 5 s 44.1 kHz stereo FLAC (a 4 s tone with
//                      silence around it), the whole chain and the write (goal: under 50 ms)
//   BM_ReplaceTake     the same sound already in memory (the recording window's case)
//   BM_SurveyVoice     the part of both that reads the other samples (format, loudness)
//   BM_CheckVoice      the check of all 135 samples (goal: under 300 ms)
// First argument: 0 the 16-bit PCM voice, 1 the IMA ADPCM voice. Second: 0 cold (the
// kept measurements of the samples are forgotten before each run, as in a fresh
// tembrix-vpm), 1 warm (as in the window, from the second replace or check on).
//   Run it with TMPDIR on a RAM disk (TMPDIR=/dev/shm) to time the code rather than the disk.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/check_voice.h"
#include "convert/read_audio.h"
#include "convert/replace_sample.h"
#include "convert/sample_survey.h"
#include "support/audio_files.h"
#include "support/voice_file.h"
#include "support/wav.h"
#include "support/voice_sets.h"

namespace {

constexpr int kSamples = 135;
constexpr int kRate = 22050;

std::string g_root;

void write_bytes(const std::string& path, const std::vector<uint8_t>& b) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(b.data(), 1, b.size(), f) != b.size()) std::abort();
    std::fclose(f);
}

// A work folder of kSamples tones; sample k lasts 0.4 to 1.6 s.
std::string make_voice(const char* name, wav::Format format) {
    const std::string folder = g_root + "/" + name;
    ::mkdir(folder.c_str(), 0777);
    fixtures::Voice voice;
    for (int k = 1; k <= kSamples; ++k) {
        const double seconds = 0.4 + 1.2 * double((k * 37) % kSamples) / kSamples;
        voice.samples.push_back(wav::encode(format, kRate, 1, wav::tone(kRate, 1, seconds, 200.0 + 5 * k, 0.2)));
    }
    write_bytes(folder + "/sample_000.bin", voice.image());
    char suffix[32];
    for (int k = 1; k <= kSamples; ++k) {
        std::snprintf(suffix, sizeof suffix, "/sample_%03d.wav", k);
        write_bytes(folder + suffix, voice.samples[size_t(k - 1)]);
    }
    return folder + "/sample";
}

struct Setup {
    std::string pcmVoice, imaVoice, flac;
    AudioFrames take;
    Setup() {
        char tmpl[] = "/tmp/tembrix-bench-XXXXXX";
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/tembrix-bench-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data()) && !mkdtemp(tmpl)) std::abort();
        g_root = buf.data();
        pcmVoice = make_voice("pcm", wav::Format::Pcm16);
        imaVoice = make_voice("ima", wav::Format::ImaAdpcm);
        flac = g_root + "/take.flac";
        if (!audio_files::write(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2,
                                audio_files::tone(44100, 2, 4.0, 330.0, 0.4, 0.5, 0.5)))
            std::abort();
        if (!read_audio(flac, take)) std::abort();
    }
    ~Setup() {
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

const std::string& voice(const benchmark::State& state) {
    return state.range(0) ? setup().imaVoice : setup().pcmVoice;
}

// Forgets what was measured when the run is to be cold; not timed.
void prepare(benchmark::State& state) {
    if (state.range(1) == 0) {
        state.PauseTiming();
        forget_sample_measurements();
        state.ResumeTiming();
    }
}

void BM_Replace(benchmark::State& state) {
    const std::string& base = voice(state);
    for (auto _ : state) {
        prepare(state);
        const Result r = replace_sample(voice_sets::at(base), 42, setup().flac, ConvertOptions(), nullptr);
        if (!r) state.SkipWithError(message_of(r).utf8_str());
    }
}

void BM_ReplaceTake(benchmark::State& state) {
    const std::string& base = voice(state);
    for (auto _ : state) {
        prepare(state);
        const Result r = replace_sample_from_frames(voice_sets::at(base), 42, setup().take, ConvertOptions(), nullptr);
        if (!r) state.SkipWithError(message_of(r).utf8_str());
    }
}

void BM_SurveyVoice(benchmark::State& state) {
    const std::string& base = voice(state);
    for (auto _ : state) {
        prepare(state);
        benchmark::DoNotOptimize(survey_samples(voice_sets::at(base)));
    }
}

void BM_CheckVoice(benchmark::State& state) {
    const std::string& base = voice(state);
    for (auto _ : state) {
        prepare(state);
        benchmark::DoNotOptimize(check_voice(voice_sets::at(base)));
    }
}

}  // namespace

BENCHMARK(BM_Replace)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceTake)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurveyVoice)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckVoice)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
