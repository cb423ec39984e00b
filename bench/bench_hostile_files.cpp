// Crafted files that claim far more than they hold, a few KB on disk each (sparse),
// read the way the commands read them. Time and peak heap must follow the bytes
// there, never the sizes claimed.
//   CheckSparseVoice   a 1 GB / 4 GB voice whose table entries 2 onward read as
//                      (offset 0, length 0): the check of info and sentences (no
//                      table kept), of extract and Open (table kept), and the import.
//                      Goal: under 100 ms and 50 MB.
//   LoadGigabyteSample a 1 GB sample, from its own file and from inside a voice file
//                      (play --sample). Goal: refused under 100 ms and 50 MB.
//   ZerosAfterAWavHeader a 44-byte WAV header, then 2 GB of zeros (sparse): the header
//                      of an empty file (RIFF size 36, data 0), a streamed one
//                      (sizes 0xFFFFFFFF), and one with no data chunk (RIFF size 0),
//                      refused by replace, play, check and a drop on a sample button.
//                      Goal: each under 50 ms.
//   RepeatingSentence  a sentence naming a 100 KB sample 15,985 times, joined as
//                      play --sentence does. Goal: 60 s of sound, under 100 MB.
// peak_heap_kb counts every allocation at the C allocator (SDL's and wxWidgets' too).
//   build/bench/bench_hostile_files
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/sentence_player.h"
#include "audio/sound.h"
#include "support/playback_sound.h"
#include "convert/replace_sample.h"
#include "convert/sample_survey.h"
#include "edit/dropped_files.h"
#include "io/byte_source.h"
#include "support/voice_folder.h"
#include "support/voice_sets.h"
#include "support/hostile_files.h"
#include "voice/header.h"
#include "voice/import.h"
// This program's allocator counts.
#define TEMBRIX_ALLOC_METER_IMPL
#include "support/alloc_meter.h"
#include "support/voice_checks.h"

namespace {

std::string g_dir;

std::string make_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tembrix-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl;
}

void report_peak(benchmark::State& state, size_t peak) {
    state.counters["peak_heap_kb"] = benchmark::Counter(double(peak) / 1024.0);
}

// Arg 0: size in GB; arg 1: 0 = check without the table, 1 = with it, 2 = import.
void BM_CheckSparseVoice(benchmark::State& state) {
    const std::string path = g_dir + "/sparse.vpm";
    if (!hostile::sparse_table_voice(path, uint64_t(state.range(0)) * hostile::kGiB - 1)) {
        state.SkipWithError("cannot make the file");
        return;
    }
    const wxString wxPath = wxString::FromUTF8(path);
    size_t peak = 0;
    for (auto _ : state) {
        bool refused = false;
        alloc_meter::start();
        if (state.range(1) == 2) {
            refused = import_voice(wxPath).error().kind() == Failure::Malformed;
        } else {
            const auto src = FileSource::Open(wxPath);
            VoiceHeader header;
            std::vector<SampleEntry> table;
            wxString reason;
            refused = src && !voice_checks::voice_file(**src, header, state.range(1) ? &table : nullptr, &reason);
        }
        peak = std::max(peak, alloc_meter::peak());
        if (!refused) state.SkipWithError("the voice was accepted");
    }
    report_peak(state, peak);
    std::filesystem::remove(path);
}
BENCHMARK(BM_CheckSparseVoice)
    ->ArgNames({"GB", "mode"})
    ->ArgsProduct({{1, 4}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// Arg: 0 = its own file, 1 = inside a voice file.
void BM_LoadGigabyteSample(benchmark::State& state) {
    const bool inVoice = state.range(0) != 0;
    const std::string path = g_dir + (inVoice ? "/big.vpm" : "/sample_001.wav");
    const bool made = inVoice ? hostile::voice_with_one_sample(path, uint32_t(hostile::kGiB))
                              : hostile::silent_wav(path, uint32_t(hostile::kGiB));
    if (!made) {
        state.SkipWithError("cannot make the file");
        return;
    }
    size_t peak = 0;
    for (auto _ : state) {
        Sound sound;
        alloc_meter::start();
        // Refused: the benchmark measures what the refusal costs.
        (inVoice ? playback_sound::load(path, hostile::kHeaderSize + 8u, hostile::kGiB, sound)
                 : playback_sound::load(path, sound))
            .discard();
        peak = std::max(peak, alloc_meter::peak());
        if (sound.IsOk()) state.SkipWithError("the sample was accepted");
    }
    report_peak(state, peak);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadGigabyteSample)->ArgName("in_voice")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg 0: the header (0 = an empty file's sizes, 1 = streamed, 2 = no data chunk);
// arg 1: 0 = replace, 1 = play, 2 = check, 3 = drop on sample 1's button.
void BM_ZerosAfterAWavHeader(benchmark::State& state) {
    constexpr uint64_t kSize = 2 * hostile::kGiB;
    fixtures::Bytes head = hostile::wav_header(0);
    if (state.range(0) == 1) {
        fixtures::put32(head, 4, 0xFFFFFFFFu);
        fixtures::put32(head, 40, 0xFFFFFFFFu);
    } else if (state.range(0) == 2) {
        fixtures::put32(head, 4, 0);
        std::fill(head.begin() + 36, head.end(), 0);
    }
    const fixtures::TempDir dir;
    const std::string base = voice_folder::make(dir, voice_folder::tone_voice(2, wav::Format::Pcm16));
    const std::string input = dir / "zeros.wav";
    // The check finds it as a sample of the work folder; the others take it as input.
    const std::string path = state.range(1) == 2 ? voice_folder::sample_path(base, 2) : input;
    if (!hostile::detail::write_sparse(path, head, kSize)) {
        state.SkipWithError("cannot make the file");
        return;
    }
    const VoiceSet set = voice_sets::at(base);
    const wxString wxPath = wxString::FromUTF8(path);
    for (auto _ : state) {
        bool refused = false;
        switch (state.range(1)) {
            case 0: refused = !replace_sample(set, 1, wxPath, ConvertOptions(), nullptr); break;
            case 1: {
                Sound sound;
                refused = !playback_sound::load(path, sound);
                break;
            }
            case 2:
                forget_sample_measurements();
                refused = !inspect_sample(wxPath, 2).decoded;
                break;
            default: {
                wxArrayString dropped;
                dropped.Add(wxPath);
                const DropPlan plan = plan_drop(dropped, 1, &set);
                refused = plan.replace.size() == 1 &&
                          !replace_sample(set, plan.replace[0].number, plan.replace[0].path, ConvertOptions(), nullptr);
            }
        }
        if (!refused) state.SkipWithError("the file was accepted");
    }
}
BENCHMARK(BM_ZerosAfterAWavHeader)
    ->ArgNames({"header", "path"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

void BM_RepeatingSentence(benchmark::State& state) {
    const std::string path = g_dir + "/repeats.vpm";
    constexpr uint32_t kSampleSize = 100 * 1024;
    if (!hostile::voice_with_one_sample(path, kSampleSize, hostile::kLongestSentence)) {
        state.SkipWithError("cannot make the file");
        return;
    }
    // The sentence's sample, as the command line loads it from inside the voice file.
    const uint64_t sampleAt = uint64_t(hostile::kLargestHeaderSize) + 8;
    size_t peak = 0;
    double seconds = 0;
    for (auto _ : state) {
        Sound joined;
        alloc_meter::start();
        join_sentence(hostile::kLongestSentence,
                      [&](size_t, Sound& part) {
                          return playback_sound::load(path, sampleAt, kSampleSize, part).ok();
                      },
                      joined);
        peak = std::max(peak, alloc_meter::peak());
        seconds = joined.Duration();
    }
    report_peak(state, peak);
    state.counters["sound_s"] = benchmark::Counter(seconds);
    std::filesystem::remove(path);
}
BENCHMARK(BM_RepeatingSentence)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    g_dir = make_dir();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    return 0;
}
