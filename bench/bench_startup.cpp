// Start-up of the command-line tool, timed as a user meets it: whole processes,
// each beside its floor in the same run (medians of alternating runs).
//   info_ms / floor_ms      tembrix-vpm info VOICE against a program that only
//                           initialises wxBase (goal: ratio at most 1.5)
//   extract_ms / cp_ms      tembrix-vpm extract of a 4 MB, 110-sample voice against
//                           cp -r of its work folder (goal: ratio at most 1.5)
//   languages_ms, help_ms   the other commands that play nothing
// No config.ini: HOME and XDG_CONFIG_HOME point into the run's own folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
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


extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr size_t kSamples = 110;
constexpr size_t kSampleBytes = 36 * 1024;  // about 4 MB in all
constexpr int kRuns = 41;

fs::path g_dir;
std::vector<std::string> g_env;

double run_ms(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& e : g_env) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto t = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) == 0) waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs `a` and `b` kRuns times each, alternating, with `prepare` (untimed) before
// every run; the two medians.
std::pair<double, double> compare(const std::vector<std::string>& a, const std::vector<std::string>& b,
                                  const std::function<void()>& prepare = {}) {
    std::vector<double> ta, tb;
    for (int i = 0; i < kRuns; ++i) {
        if (prepare) prepare();
        ta.push_back(run_ms(a));
        if (prepare) prepare();
        tb.push_back(run_ms(b));
    }
    return {median(ta), median(tb)};
}

std::string voice() { return (g_dir / "voice.vpm").string(); }

void put32(std::vector<unsigned char>& b, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) b[at + i] = (unsigned char)(x >> (8 * i));
}

// A German voice (the built-in table's header values) of kSamples samples.
void write_voice() {
    constexpr uint32_t kHeaderSize = 1356, kTatoo = 171057200;
    std::vector<unsigned char> bytes(kHeaderSize + 8 * kSamples, 0);
    std::copy_n("GARMIN\1\2", 8, bytes.begin());
    put32(bytes, 8, kTatoo);
    bytes[16] = kHeaderSize & 0xFF;
    bytes[17] = kHeaderSize >> 8;
    bytes[18] = 1;
    uint32_t offset = uint32_t(bytes.size());
    for (size_t k = 0; k < kSamples; ++k) {
        const size_t size = kSampleBytes - 64 + k;
        put32(bytes, kHeaderSize + 8 * k, offset);
        put32(bytes, kHeaderSize + 8 * k + 4, uint32_t(size));
        bytes.insert(bytes.end(), size, (unsigned char)k);
        offset += uint32_t(size);
    }
    FILE* f = std::fopen(voice().c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) std::abort();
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

}  // namespace

int main(int argc, char** argv) {
    g_dir = fs::temp_directory_path() / ("tembrix-bench-startup-" + std::to_string(::getpid()));
    fs::create_directories(g_dir / "home");
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("HOME=", 0) != 0 && v.rfind("XDG_CONFIG_HOME=", 0) != 0) g_env.push_back(v);
    }
    g_env.push_back("HOME=" + (g_dir / "home").string());
    g_env.push_back("XDG_CONFIG_HOME=" + (g_dir / "xdg").string());

    write_voice();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(g_dir);
    return 0;
}
