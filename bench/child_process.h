// Running the built programs as whole processes for the benchmarks: each child with
// stdout on /dev/null and the environment given, timed, with its peak memory.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace bench_child {

struct Run {
    double ms = 0;
    double maxRssMb = 0;  // counts what the parent held when it started the child: keep the parent small
    bool ok = false;      // exited with status 0
};

inline Run run(const std::vector<std::string>& argv, const std::vector<std::string>& envp) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& e : envp) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto t = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    struct rusage usage {};
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) == 0) wait4(pid, &status, 0, &usage);
    Run r;
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    r.maxRssMb = double(usage.ru_maxrss) / 1024;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return r;
}

// This process's environment with HOME and XDG_CONFIG_HOME inside `dir`: no config.ini
// of the user's is read.
inline std::vector<std::string> isolated_environment(const std::filesystem::path& dir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("HOME=", 0) != 0 && v.rfind("XDG_CONFIG_HOME=", 0) != 0) env.push_back(v);
    }
    env.push_back("HOME=" + (dir / "home").string());
    env.push_back("XDG_CONFIG_HOME=" + (dir / "xdg").string());
    std::filesystem::create_directories(dir / "home");
    return env;
}

}  // namespace bench_child
