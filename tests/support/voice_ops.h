// Helpers for the tests that write files: folders that refuse writes, a file-size
// limit (a disk that fills up), folder listings.
#pragma once
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "lang/language.h"
#include "support/fixtures.h"

namespace voiceops {

// Makes a file or folder refuse writes for the object's lifetime: immutable when
// running as root (root ignores permission bits), read-only otherwise.
class Unwritable {
public:
    explicit Unwritable(const std::string& path) : m_path(path) {
        if (::geteuid() == 0) {
            m_ok = set_immutable(true);
            m_immutable = m_ok;
        } else {
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0) {
                m_mode = st.st_mode & 07777;
                m_ok = ::chmod(path.c_str(), m_mode & ~mode_t(0222)) == 0;
            }
        }
    }
    ~Unwritable() {
        if (m_immutable) set_immutable(false);
        else if (m_ok) ::chmod(m_path.c_str(), m_mode);
    }
    // False when this file system cannot refuse writes to us; the test is then skipped.
    bool ok() const { return m_ok; }

private:
    bool set_immutable(bool on) {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    std::string m_path;
    bool m_ok = false;
    bool m_immutable = false;
    mode_t m_mode = 0;
};

// While it lives, this process's files may grow to `bytes` bytes: writes beyond fail
// with EFBIG (SIGXFSZ ignored), as on a disk that fills up. Works for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        struct rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return m_ok; }

private:
    struct rlimit m_old {};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_ok = false;
};

// Runs `body` in a child process under a FileSizeLimit of `maxFileSize` bytes;
// returns its exit status.
inline int run_with_file_size_limit(rlim_t maxFileSize, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        FileSizeLimit limit(maxFileSize);
        if (!limit.ok()) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Runs `body` in a child process as an ordinary user meets permission bits: the
// powers to pass them by (root's, or a capable user's) are dropped there first, so
// a file without read or write permission refuses the child as it would anyone.
// Returns its exit status (100: the powers could not be dropped).
inline int run_without_permission_overrides(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        if (::syscall(SYS_capget, &header, data) != 0) ::_exit(100);
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            data[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
            data[CAP_TO_INDEX(cap)].permitted &= ~CAP_TO_MASK(cap);
        }
        if (::syscall(SYS_capset, &header, data) != 0) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Names of the entries of a folder.
inline std::set<std::string> list_dir(const std::string& path) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(path, ec)) names.insert(e.path().filename().string());
    return names;
}

// Every path below a folder, sorted: shows that nothing was written anywhere else.
inline std::vector<std::string> list_tree(const std::string& path) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(path, ec)) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The catalogue entry a voice would be identified as.
inline language_t language_of(const fixtures::Voice& v, const char* name = "Deutsch") {
    language_t lang;
    lang.key = "de";
    lang.Name = name;
    lang.HeaderSize = v.headerSize;
    lang.SampleCount = int32_t(v.samples.size());
    lang.Tatoo = int32_t(v.tatoo);
    lang.LangId = v.langId;
    return lang;
}

}  // namespace voiceops

namespace voiceops {

// The voice laid out the way other tools may write it: sample 1 right after the
// table (SampleCount comes from its offset), then the others in reverse order
// with filler between them. Every sample keeps its own table entry.
inline fixtures::Bytes scrambled(const fixtures::Voice& v) {
    using fixtures::Bytes;
    const size_t count = v.samples.size();
    Bytes b = v.header();
    const size_t table = b.size();
    b.resize(table + 8 * count);
    auto place = [&](size_t k) {
        fixtures::put32(b, table + 8 * k, uint32_t(b.size()));
        fixtures::put32(b, table + 8 * k + 4, uint32_t(v.samples[k].size()));
        b.insert(b.end(), v.samples[k].begin(), v.samples[k].end());
        b.insert(b.end(), 3, 0xEE);
    };
    if (count) place(0);
    for (size_t k = count; k-- > 1;) place(k);
    return b;
}

}  // namespace voiceops
