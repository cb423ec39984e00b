// The command-line tool timed as a user meets it: whole processes, each beside
// its floor in the same run (medians of alternating runs).
//   info_ms / floor_ms      tembrix-vpm info VOICE against a program that only
//                           initialises wxBase (goal: ratio at most 1.5)
//   extract_ms / cp_ms      tembrix-vpm extract of a 4 MB, 110-sample voice against
//                           cp -r of its work folder (goal: ratio at most 1.5)
//   languages_ms, help_ms   the other commands that play nothing
//   build_ms / cat_sync_ms  tembrix-vpm build of an 80 MB, 2000-sample voice against cat
//                           of its files into one followed by sync of it (goal: at most
//                           1.15); build_max_rss_mb, the tool's peak memory (goal: under 16 MB)
// No config.ini: HOME and XDG_CONFIG_HOME point into the run's own folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "child_process.h"


namespace {

namespace fs = std::filesystem;

constexpr size_t kSamples = 110;
constexpr size_t kSampleBytes = 36 * 1024;  // about 4 MB in all
constexpr int kRuns = 41;
constexpr size_t kBigSamples = 2000;
constexpr size_t kBigSampleBytes = 40 * 1024;  // about 80 MB in all

fs::path g_dir;
std::vector<std::string> g_env;

double g_lastMaxRssMb = 0;

double run_ms(const std::vector<std::string>& argv) {
    const bench_child::Run r = bench_child::run(argv, g_env);
    g_lastMaxRssMb = r.maxRssMb;
    if (!r.ok) std::abort();
    return r.ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs `a` and `b` `runs` times each, alternating, with `prepare` (untimed) before
// every run; the two medians.
std::pair<double, double> compare(const std::vector<std::string>& a, const std::vector<std::string>& b,
                                  const std::function<void()>& prepare = {}, int runs = kRuns,
                                  double* maxRssA = nullptr) {
    std::vector<double> ta, tb;
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare();
        ta.push_back(run_ms(a));
        if (maxRssA) *maxRssA = std::max(*maxRssA, g_lastMaxRssMb);
        if (prepare) prepare();
        tb.push_back(run_ms(b));
    }
    return {median(ta), median(tb)};
}

std::string voice() { return (g_dir / "voice.vpm").string(); }
std::string big_voice() { return (g_dir / "big.vpm").string(); }

void put32(std::vector<unsigned char>& b, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) b[at + i] = (unsigned char)(x >> (8 * i));
}

// A German voice (the built-in table's header values) of `samples` samples of about
// `sampleBytes` each; the catalogue's German has 110, so only that size is identified.
void write_voice(const std::string& path, size_t samples, size_t sampleBytes) {
    constexpr uint32_t kHeaderSize = 1356, kTatoo = 171057200;
    std::vector<unsigned char> bytes(kHeaderSize + 8 * samples, 0);
    std::copy_n("GARMIN\1\2", 8, bytes.begin());
    put32(bytes, 8, kTatoo);
    bytes[16] = kHeaderSize & 0xFF;
    bytes[17] = kHeaderSize >> 8;
    bytes[18] = 1;
    uint32_t offset = uint32_t(bytes.size());
    for (size_t k = 0; k < samples; ++k) {
        const size_t size = sampleBytes - 64 + k % 128;
        put32(bytes, kHeaderSize + 8 * k, offset);
        put32(bytes, kHeaderSize + 8 * k + 4, uint32_t(size));
        offset += uint32_t(size);
    }
    // Written a sample at a time: this process stays small, and a child's peak
    // memory (which counts what it shared with us before exec) stays its own.
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    for (size_t k = 0; ok && k < samples; ++k) {
        const std::vector<unsigned char> sample(sampleBytes - 64 + k % 128, (unsigned char)k);
        ok = std::fwrite(sample.data(), 1, sample.size(), f) == sample.size();
    }
    if (!ok || std::fclose(f) != 0) std::abort();
}

void BM_InfoAgainstWxBase(benchmark::State& state) {
    for (auto _ : state) {
        const auto [info, floor] = compare({TEMBRIX_VPM_TOOL, "info", voice()}, {TEMBRIX_WXBASE_FLOOR});
        state.counters["info_ms"] = info;
        state.counters["floor_ms"] = floor;
        state.counters["ratio"] = info / floor;
        const auto [languages, help] = compare({TEMBRIX_VPM_TOOL, "languages"}, {TEMBRIX_VPM_TOOL, "--help"});
        state.counters["languages_ms"] = languages;
        state.counters["help_ms"] = help;
    }
}
BENCHMARK(BM_InfoAgainstWxBase)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ExtractAgainstCp(benchmark::State& state) {
    const fs::path work = g_dir / "voice", copy = g_dir / "copy";
    run_ms({TEMBRIX_VPM_TOOL, "extract", voice()});
    const fs::path source = g_dir / "source";
    fs::remove_all(source);
    fs::rename(work, source);
    for (auto _ : state) {
        // Both write a fresh folder: the old one is removed first, untimed.
        const auto [extract, cp] = compare({TEMBRIX_VPM_TOOL, "extract", voice()},
                                           {"/bin/cp", "-r", source.string(), copy.string()}, [&] {
                                               fs::remove_all(work);
                                               fs::remove_all(copy);
                                           });
        state.counters["extract_ms"] = extract;
        state.counters["cp_ms"] = cp;
        state.counters["ratio"] = extract / cp;
    }
}
BENCHMARK(BM_ExtractAgainstCp)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BuildAgainstCatSync(benchmark::State& state) {
    run_ms({TEMBRIX_VPM_TOOL, "extract", big_voice()});
    const std::string base = (g_dir / "big" / "sample").string();
    std::vector<std::string> cat = {"/bin/sh", "-c", "cat \"$@\" > \"$0\" && sync \"$0\"",
                                    (g_dir / "cat.out").string(), base + "_000.bin"};
    char name[32];
    for (size_t n = 1; n <= kBigSamples; ++n) {
        std::snprintf(name, sizeof name, "_%03zu.wav", n);
        cat.push_back(base + name);
    }
    // Build needs the voice identified: a header image of the 2000-sample language.
    for (auto _ : state) {
        double rss = 0;
        const auto [build, floor] = compare({TEMBRIX_VPM_TOOL, "build", base + "_000.bin", (g_dir / "out.vpm").string()},
                                            cat, {}, 11, &rss);
        state.counters["build_ms"] = build;
        state.counters["cat_sync_ms"] = floor;
        state.counters["ratio"] = build / floor;
        state.counters["build_max_rss_mb"] = rss;
    }
}
BENCHMARK(BM_BuildAgainstCatSync)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    g_dir = fs::temp_directory_path() / ("tembrix-bench-startup-" + std::to_string(::getpid()));
    g_env = bench_child::isolated_environment(g_dir);

    write_voice(voice(), kSamples, kSampleBytes);
    write_voice(big_voice(), kBigSamples, kBigSampleBytes);
    // build looks the voice up in the catalogue: config.ini describes the big one.
    fs::create_directories(g_dir / "xdg" / "Tembrix");
    FILE* ini = std::fopen((g_dir / "xdg" / "Tembrix" / "config.ini").c_str(), "wb");
    std::fprintf(ini, "[Languages/big]\nName=Big\nLangId=1\nHeaderSize=1356\nTatoo=171057200\nSampleCount=%zu\n",
                 kBigSamples);
    std::fclose(ini);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(g_dir);
    return 0;
}
