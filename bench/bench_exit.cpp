// The editor's exit as a user meets it: from the window's close (the close box,
// which Exit runs too) until the process has ended (goal: under 300 ms), with no
// voice and with a voice open. Each run starts a fresh process with its own empty
// user folders; medians of the runs. Needs a display:
//   tests/gui/with-xvfb.sh build/bench/bench_exit
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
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
#include <thread>
#include <vector>

#include "support/fixtures.h"
#include "support/voice_file.h"
#include "x11_bench.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path g_dir;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What the window manager sends when the close box is pressed.
void send_close(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(x11_bench::display(), "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(x11_bench::display(), "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x11_bench::display(), w, False, NoEventMask, &e);
    XFlush(x11_bench::display());
}

// Milliseconds from the close to the end of the process; negative when it failed.
double exit_once(const std::string& file) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("HOME=", 0) != 0 && v.rfind("XDG_CONFIG_HOME=", 0) != 0 && v.rfind("XDG_STATE_HOME=", 0) != 0)
            env.push_back(v);
    }
    fs::remove_all(g_dir / "xdg");
    fs::remove_all(g_dir / "state");
    env.push_back("HOME=" + (g_dir / "home").string());
    env.push_back("XDG_CONFIG_HOME=" + (g_dir / "xdg").string());
    env.push_back("XDG_STATE_HOME=" + (g_dir / "state").string());
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(TEMBRIX_APP)};
    if (!file.empty()) argv.push_back(const_cast<char*>(file.c_str()));
    argv.push_back(nullptr);

    XSync(x11_bench::display(), True);  // drop what earlier runs left
    pid_t pid = 0;
    if (posix_spawn(&pid, TEMBRIX_APP, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    const Window w = x11_bench::wait_for_main_window(10000);
    if (!w) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    // Let the start-up (the file opened after the window shows) finish first, as it
    // has long before a user quits; on a busy machine it can take some 300 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const auto start = Clock::now();
    send_close(w);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (ms_since(start) > 10000) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return ms_since(start);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void run(benchmark::State& state, const std::string& file) {
    std::vector<double> runs;
    for (auto _ : state) {
        const double ms = exit_once(file);
        if (ms < 0) {
            state.SkipWithError("the window was not shown, or the process did not end, within 10 s");
            return;
        }
        runs.push_back(ms);
    }
    state.counters["median_ms"] = median(runs);
    state.counters["max_ms"] = *std::max_element(runs.begin(), runs.end());
}

void BM_CloseToProcessEnd(benchmark::State& state) { run(state, ""); }
BENCHMARK(BM_CloseToProcessEnd)->Iterations(9)->Unit(benchmark::kMillisecond);

// A voice open: its work folder is already there, so the start reads and compares it.
void BM_CloseToProcessEndWithVoiceOpen(benchmark::State& state) {
    const fs::path voice = g_dir / "German.vpm";
    fixtures::write_file(voice.string(), fixtures::Voice::German().build());
    run(state, voice.string());
}
BENCHMARK(BM_CloseToProcessEndWithVoiceOpen)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    g_dir = fs::temp_directory_path() / ("tembrix-bench-exit-" + std::to_string(::getpid()));
    return x11_bench::run(argc, argv, g_dir);
}
