#include "speech/speech_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/translate.h"
#include "convert/read_audio.h"

namespace {

// TRANSLATORS: what the messages about the user's speech program begin with:
// "the speech command: has an unclosed quote". Its details below go on from it.
const char* const kSubjectEnglish = TR_NOOP("the speech command");

// Who the failures are about, in the user's words.
wxString subject() { return from_utf8(tr(kSubjectEnglish)); }

// Removes the private folder the command writes into, whatever it left there.
class ScratchFolder {
public:
    ~ScratchFolder() {
        if (m_path.empty()) return;
        const std::string out = Out();
        ::unlink(out.c_str());
        ::rmdir(m_path.c_str());
    }
    Result Create() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tembrix-speech-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            // TRANSLATORS: after the path of a temporary folder: "/tmp/tembrix-speech-XXXXXX: cannot create
            // the folder: <system error>".
            return fail_errno(Failure::CannotCreate, pattern, from_utf8(tr("cannot create the folder")));
        m_path = pattern;
        return Result();
    }
    std::string Out() const { return m_path + "/speech.wav"; }

private:
    std::string m_path;
};

// The program's path: as given when it holds a '/', else the first executable of PATH.
std::string find_program(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        const size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos) return std::string();
        start = end + 1;
    }
}

wxString fill(wxString word, const wxString& text, const wxString& out, const wxString& lang) {
    // One pass, so a {lang} inside the text is left as the text has it.
    wxString filled;
    for (size_t i = 0; i < word.size();) {
        if (word.compare(i, 6, "{text}") == 0) { filled += text; i += 6; }
        else if (word.compare(i, 5, "{out}") == 0) { filled += out; i += 5; }
        else if (word.compare(i, 6, "{lang}") == 0) { filled += lang; i += 6; }
        else filled += word[i++];
    }
    return filled;
}

// The last line the command wrote on its error output, for the one line we report.
wxString last_line(const std::string& err) {
    const size_t end = err.find_last_not_of("\r\n \t");
    if (end == std::string::npos) return wxString();
    const size_t newline = err.find_last_of('\n', end);
    const size_t start = newline == std::string::npos ? 0 : newline + 1;
    return wxString::FromUTF8(err.substr(start, end + 1 - start));
}

constexpr size_t kKeptErrorBytes = 4096;
// Speech is a voice: a mono mix at up to this rate keeps all of it (the voice's own
// samples are at 22050 Hz).
constexpr int kMaxSpeechFileRate = 48000;

// The child's side, between fork and exec: only calls that are safe there.
[[noreturn]] void exec_child(const char* program, char* const* argv, int in, int devnull, int err,
                             uint64_t maxBytes) {
    ::setpgid(0, 0);  // its own group, so that a time-out ends whatever it started too
    // One byte past the cap: a file that reaches it has gone over.
    const struct rlimit size = {rlim_t(maxBytes + 1), rlim_t(maxBytes + 1)};
    ::setrlimit(RLIMIT_FSIZE, &size);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGXFSZ, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    if (::dup2(in, 0) < 0 || ::dup2(devnull, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    ::execv(program, argv);
    ::_exit(127);
}

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void Reset(int fd) { Close(); m_fd = fd; }
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Why the command's run did not give a file to read; empty when it exited with 0.
wxString judge_exit(int status, const CommandLimits& limits, const std::string& err) {
    if (WIFSIGNALED(status)) {
        if (WTERMSIG(status) == SIGXFSZ)
            // TRANSLATORS: said of the speech command: "the speech command: wrote more than 67108864 bytes".
            return from_utf8(trf("wrote more than %d bytes", limits.maxBytes));
        // TRANSLATORS: said of the speech command: "the speech command: was ended by signal 9".
        return from_utf8(trf("was ended by signal %d", WTERMSIG(status)));
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0) return wxString();
    // TRANSLATORS: said of the speech command; its own last error line may follow after ": ".
    wxString why = code == 127 ? from_utf8(tr("could not be started (exit status 127)"))
                               : from_utf8(trf("failed (exit status %d)", code));
    const wxString said = last_line(err);
    return said.empty() ? why : why + ": " + said;
}

}  // namespace

Expected<std::vector<wxString>> split_speech_command(const wxString& command) {
    std::vector<wxString> words;
    wxString word;
    bool inWord = false;
    for (size_t i = 0; i < command.size(); ++i) {
        const wxUniChar c = command[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\\' && i + 1 < command.size()) {
            word += command[++i];
        } else if (c == '\'' || c == '"') {
            const size_t close = c == '\'' ? command.find('\'', i + 1) : wxString::npos;
            if (c == '\'') {
                if (close == wxString::npos)
                    // TRANSLATORS: said of the speech command: "the speech command: has an unclosed quote".
                    return fail(Failure::Refused, subject(), from_utf8(tr("has an unclosed quote")));
                word += command.substr(i + 1, close - i - 1);
                i = close;
                continue;
            }
            size_t j = i + 1;
            for (; j < command.size() && command[j] != '"'; ++j) {
                if (command[j] == '\\' && j + 1 < command.size() && (command[j + 1] == '"' || command[j + 1] == '\\'))
                    ++j;
                word += command[j];
            }
            if (j >= command.size())
                return fail(Failure::Refused, subject(), from_utf8(tr("has an unclosed quote")));
            i = j;
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(word);
    // TRANSLATORS: said of the speech command: "the speech command: is empty".
    if (words.empty()) return fail(Failure::Refused, subject(), from_utf8(tr("is empty")));
    bool out = false;
    for (const wxString& w : words) out = out || w.Contains("{out}");
    // TRANSLATORS: said of the speech command; {out} is a placeholder the user writes in the command:
    // keep it as it is.
    if (!out) return fail(Failure::Refused, subject(), from_utf8(tr("names no {out} file to write the speech to")));
    return words;
}

Result run_speech_command(const wxString& command, const wxString& text, const wxString& lang, AudioFrames& out,
                          const CommandLimits& limits) {
    Expected<std::vector<wxString>> words = split_speech_command(command);
    if (!words) return words.error();
    ScratchFolder scratch;
    Result r = scratch.Create();
    if (!r) return r;
    const std::string outPath = scratch.Out();

    bool textInArguments = false;
    std::vector<std::string> args;
    for (const wxString& w : *words) {
        textInArguments = textInArguments || w.Contains("{text}");
        args.push_back(fill(w, text, wxString::FromUTF8(outPath), lang).utf8_string());
    }
    const std::string program = find_program(args[0]);
    if (program.empty())
        // TRANSLATORS: said of the speech command: "the speech command: cannot find the program 'piper'".
        return fail(Failure::Refused, subject(), from_utf8(trf("cannot find the program '%s'", args[0])));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Standard input is a socket: a command that never reads it costs no SIGPIPE here.
    int in[2], err[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0)
        // TRANSLATORS: said of the speech command, whose input and output are made before it runs;
        // a system error follows.
        return fail_errno(Failure::CannotCreate, subject(), from_utf8(tr("cannot make its input")));
    Fd inOurs(in[0]), inTheirs(in[1]);
    if (::pipe2(err, O_CLOEXEC) != 0)
        return fail_errno(Failure::CannotCreate, subject(), from_utf8(tr("cannot make its output")));
    Fd errOurs(err[0]), errTheirs(err[1]);
    Fd devnull(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    // TRANSLATORS: after a path: "/dev/null: cannot open: <system error>".
    if (devnull.get() < 0) return fail_errno(Failure::CannotOpen, "/dev/null", from_utf8(tr("cannot open")));

    const pid_t pid = ::fork();
    // TRANSLATORS: said of the speech command; a system error follows.
    if (pid < 0) return fail_errno(Failure::CannotCreate, subject(), from_utf8(tr("cannot be started")));
    if (pid == 0) exec_child(program.c_str(), argv.data(), inTheirs.get(), devnull.get(), errTheirs.get(), limits.maxBytes);
    ::setpgid(pid, pid);  // also here, so that a kill before the child's own call reaches it
    inTheirs.Close();
    errTheirs.Close();
    devnull.Close();

    const std::string input = textInArguments ? std::string() : text.utf8_string();
    size_t sent = 0;
    if (input.empty()) ::shutdown(inOurs.get(), SHUT_WR);
    ::fcntl(inOurs.get(), F_SETFL, O_NONBLOCK);
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return fail(Failure::Refused, subject(),
                        // TRANSLATORS: said of the speech command; "s" is seconds.
                        from_utf8(trf("did not finish within %d s; it was stopped", limits.seconds)));
        }
        struct pollfd fds[2] = {{errOurs.get(), POLLIN, 0}, {inOurs.get(), POLLOUT, 0}};
        const nfds_t count = sent < input.size() ? 2 : 1;
        // The child's end is not a descriptor to wait on: look again at least every 20 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        ::poll(fds, errOurs.get() >= 0 ? count : 0, int(std::min<long long>(left, 20)));
        if (errOurs.get() >= 0 && (fds[0].revents & (POLLIN | POLLHUP))) {
            char buf[1024];
            const ssize_t n = ::read(errOurs.get(), buf, sizeof buf);
            if (n > 0) {
                said.append(buf, size_t(n));
                if (said.size() > kKeptErrorBytes) said.erase(0, said.size() - kKeptErrorBytes);
            } else if (n == 0) {
                errOurs.Close();
            }
        }
        if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = ::send(inOurs.get(), input.data() + sent, input.size() - sent, MSG_NOSIGNAL);
            if (n > 0) sent += size_t(n);
            if (n < 0 && errno != EAGAIN) sent = input.size();  // it does not read: its business
            if (sent == input.size()) ::shutdown(inOurs.get(), SHUT_WR);
        }
    }
    ::kill(-pid, SIGKILL);  // whatever it left running in the background
    // What it said just before it ended is still in the pipe.
    if (errOurs.get() >= 0) {
        ::fcntl(errOurs.get(), F_SETFL, O_NONBLOCK);
        char buf[1024];
        for (ssize_t n; (n = ::read(errOurs.get(), buf, sizeof buf)) > 0;) {
            said.append(buf, size_t(n));
            if (said.size() > kKeptErrorBytes) said.erase(0, said.size() - kKeptErrorBytes);
        }
    }

    // Too much is told first: the program itself may fail over the limit in its own words.
    struct stat st;
    const bool wrote = ::lstat(outPath.c_str(), &st) == 0;
    if (wrote && uint64_t(st.st_size) > limits.maxBytes)
        return fail(Failure::Refused, subject(), from_utf8(trf("wrote more than %d bytes", limits.maxBytes)));
    if (const wxString why = judge_exit(status, limits, said); !why.empty())
        return fail(Failure::Refused, subject(), why);
    if (!wrote || !S_ISREG(st.st_mode))
        // TRANSLATORS: said of the speech command; {out} is the placeholder of the command: keep it as it is.
        return fail(Failure::Refused, subject(), from_utf8(tr("wrote no audio file to {out}")));
    // Read a piece at a time, mixed down and at no more than kMaxSpeechFileRate as it comes:
    // memory follows the speech kept, never the file the command wrote.
    r = read_audio(wxString::FromUTF8(outPath), out, nullptr, ReadTarget{1, 0, kMaxSpeechFileRate, {}});
    if (!r)
        return fail(Failure::Malformed, subject(),
                    // TRANSLATORS: said of the speech command; the reason follows.
                    from_utf8(trf("wrote no audio that can be read: %s", reason_of(r.error()).utf8_string())));
    return Result();
}
