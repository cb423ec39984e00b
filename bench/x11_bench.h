// The X side of the benchmarks that run the editor as a whole process: finding its
// main window when X maps it, and the main() they share.
#pragma once
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace x11_bench {

inline Display*& display() {
    static Display* d = nullptr;
    return d;
}

inline bool is_main_window(Window w) {
    char* name = nullptr;
    bool found = false;
    if (XFetchName(display(), w, &name) && name) {
        found = std::strncmp(name, "Tembrix", 7) == 0;
        XFree(name);
    }
    return found;
}

// The first top-level window titled "Tembrix..." that X maps within `limitMs`; 0 if none.
inline Window wait_for_main_window(double limitMs) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const int fd = ConnectionNumber(display());
    for (;;) {
        while (XPending(display())) {
            XEvent e;
            XNextEvent(display(), &e);
            if (e.type == MapNotify && is_main_window(e.xmap.window)) return e.xmap.window;
        }
        const double left = limitMs - std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (left <= 0) return 0;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, int(left) + 1);
    }
}

// Opens the display, makes `dir` (with a "home" folder), runs the benchmarks, and
// removes `dir` again. 2 without a display.
inline int run(int argc, char** argv, const std::filesystem::path& dir) {
    display() = XOpenDisplay(nullptr);
    if (!display()) {
        std::fprintf(stderr, "needs a display: run under tests/gui/with-xvfb.sh\n");
        return 2;
    }
    XSelectInput(display(), DefaultRootWindow(display()), SubstructureNotifyMask);
    std::filesystem::create_directories(dir / "home");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(dir);
    XCloseDisplay(display());
    return 0;
}

}  // namespace x11_bench
