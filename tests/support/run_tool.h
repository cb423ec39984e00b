// Runs a program as a user would: arguments, extra environment variables, and
// the captured stdout, stderr and exit status. A program that cannot be started
// throws std::runtime_error (a test reports it as its failure).
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/fixtures.h"

namespace run_tool {

struct Result {
    int status = -1;        // exit status; 128 + signal number when killed by a signal
    bool signaled = false;  // ended by a signal (a crash)
    long peakRssKb = 0;     // the most memory the program held in RAM at once
    std::string out;
    std::string err;
    // The lines of stdout / stderr, without their line feeds.
    std::vector<std::string> out_lines() const { return split(out); }
    std::vector<std::string> err_lines() const { return split(err); }

    static std::vector<std::string> split(const std::string& s) {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < s.size()) {
            size_t nl = s.find('\n', start);
            if (nl == std::string::npos) nl = s.size();
            lines.push_back(s.substr(start, nl - start));
            start = nl + 1;
        }
        return lines;
    }
};

using Env = std::vector<std::pair<std::string, std::string>>;

struct Options {
    std::string stdoutTo;         // a file to take standard output ("/dev/full"); empty: captured
    unsigned timeoutSeconds = 0;  // ends the run with SIGALRM after this long (0: no limit)
    std::string cwd;              // the folder to run in; empty: this process's
};

namespace detail {
inline std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
}  // namespace detail

// Runs `program` with `args`. `env` is set on top of this process's environment
// (an empty value sets the variable to ""). stdin is /dev/null. The program speaks
// English, whatever language the machine asks for, unless `env` names a LANGUAGE.
inline Result run(const std::string& program, const std::vector<std::string>& args, const Env& env = {},
                  const Options& options = {}) {
    Result r;
    char outName[] = "/tmp/tembrix-run-out-XXXXXX";
    char errName[] = "/tmp/tembrix-run-err-XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    if (outFd < 0 || errFd < 0) {
        if (outFd >= 0) close(outFd), unlink(outName);
        if (errFd >= 0) close(errFd), unlink(errName);
        throw std::runtime_error("cannot create capture files");
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("LANGUAGE", "en", 1);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        if (!options.stdoutTo.empty()) {
            FILE* to = std::fopen(options.stdoutTo.c_str(), "wb");
            if (!to) _exit(126);
            dup2(fileno(to), 1);
        } else {
            dup2(outFd, 1);
        }
        if (options.timeoutSeconds) alarm(options.timeoutSeconds);
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
        dup2(errFd, 2);
        FILE* devnull = std::fopen("/dev/null", "rb");
        if (devnull) dup2(fileno(devnull), 0);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int wstatus = 0;
    struct rusage usage {};
    const bool ran = pid >= 0 && wait4(pid, &wstatus, 0, &usage) == pid;
    if (ran && WIFEXITED(wstatus)) {
        r.status = WEXITSTATUS(wstatus);
    } else if (ran && WIFSIGNALED(wstatus)) {
        r.signaled = true;
        r.status = 128 + WTERMSIG(wstatus);
    }
    r.peakRssKb = usage.ru_maxrss;
    close(outFd);
    close(errFd);
    r.out = detail::slurp(outName);
    r.err = detail::slurp(errName);
    unlink(outName);
    unlink(errName);
    if (!ran) throw std::runtime_error("cannot run " + program);
    return r;
}

// HOME and XDG_CONFIG_HOME inside `dir`, so a run never touches the real home
// folder; the user data folder is then dir + "/xdg/Tembrix".
inline Env isolated_home(const std::string& dir) {
    return {{"HOME", dir + "/home"}, {"XDG_CONFIG_HOME", dir + "/xdg"}};
}

#ifdef TEMBRIX_VPM_TOOL
// tembrix-vpm with `args`.
inline Result vpm(const std::vector<std::string>& args, const Env& env = {}, const Options& options = {}) {
    return run(TEMBRIX_VPM_TOOL, args, env, options);
}

// A temporary folder with a home of its own, where tembrix-vpm runs as on a
// user's first start; `timeoutSeconds` ends any run that takes longer (0: none).
struct Workplace {
    fixtures::TempDir dir;
    Env env = isolated_home(dir.path());
    unsigned timeoutSeconds = 0;

    Result operator()(const std::vector<std::string>& args, Options options = {}) const {
        if (!options.timeoutSeconds) options.timeoutSeconds = timeoutSeconds;
        return vpm(args, env, options);
    }
};
#endif

}  // namespace run_tool
