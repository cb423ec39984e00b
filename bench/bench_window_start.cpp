// The editor's start as a user meets it: from exec of tembrix until its main window
// is mapped on the display (goal: under 300 ms), beside a wxGTK program that shows
// an empty frame (the floor), alternating. Each run starts a fresh process with its
// own empty user data folder (or, in the second case, one whose config.ini holds
// 40,000 language groups); medians of the runs. Needs a display:
//   tests/gui/with-xvfb.sh build/bench/bench_window_start
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/hostile_files.h"
#include "x11_bench.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path g_dir;

// Waits until a top-level window titled "Tembrix..." is mapped; its time in ms
// from `start`, or a negative value after `limitMs`.
double wait_for_main_window(Clock::time_point start, double limitMs) {
    const double left = limitMs - std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!x11_bench::wait_for_main_window(left)) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Each run's config.ini; none when empty.
std::string g_configText;

double start_once(const char* program) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("HOME=", 0) != 0 && v.rfind("XDG_CONFIG_HOME=", 0) != 0) env.push_back(v);
    }
    fs::remove_all(g_dir / "xdg");
    if (!g_configText.empty()) {
        fs::create_directories(g_dir / "xdg" / "Tembrix");
        std::ofstream(g_dir / "xdg" / "Tembrix" / "config.ini", std::ios::binary) << g_configText;
    }
    env.push_back("HOME=" + (g_dir / "home").string());
    env.push_back("XDG_CONFIG_HOME=" + (g_dir / "xdg").string());
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};

    XSync(x11_bench::display(), True);  // drop what earlier runs left
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) return -1;
    const double ms = wait_for_main_window(start, 10000);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_ExecToMainWindowShown(benchmark::State& state) {
    std::vector<double> runs, floors;
    for (auto _ : state) {
        const double ms = start_once(TEMBRIX_APP), floor = start_once(TEMBRIX_WXGTK_FLOOR);
        if (ms < 0 || floor < 0) {
            state.SkipWithError("a window was not shown within 10 s");
            return;
        }
        runs.push_back(ms);
        floors.push_back(floor);
    }
    state.counters["median_ms"] = median(runs);
    state.counters["max_ms"] = *std::max_element(runs.begin(), runs.end());
    state.counters["floor_median_ms"] = median(floors);
}
BENCHMARK(BM_ExecToMainWindowShown)->Iterations(15)->Unit(benchmark::kMillisecond);

// The same with config.ini of 40,000 language groups (goal: its reading under 0.5 s,
// so the window shows under 0.5 s later than without it).
void BM_ExecToMainWindowShownWith40kGroupConfig(benchmark::State& state) {
    g_configText = hostile::many_language_groups(40000);
    BM_ExecToMainWindowShown(state);
    g_configText.clear();
}
BENCHMARK(BM_ExecToMainWindowShownWith40kGroupConfig)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    g_dir = fs::temp_directory_path() / ("tembrix-bench-window-" + std::to_string(::getpid()));
    return x11_bench::run(argc, argv, g_dir);
}
