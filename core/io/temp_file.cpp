#include "io/temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

namespace {

constexpr int kTempNameTries = 100;
constexpr char kTempSuffix[] = ".tmp";
constexpr size_t kHexDigits = 8;
// "<target>.tmp" carries no process number: it counts as stale only when nobody holds
// it and it is this old, far beyond the moment between its creation and its lock.
constexpr time_t kSuffixNameStaleSeconds = 60;

// ---- The temporaries that a signal must remove ----
// A signal handler may only read memory that is never freed or moved under it, so the
// live paths sit in fixed chunks of slots that are allocated once and kept.
constexpr size_t kChunkSlots = 256;
constexpr size_t kMaxChunks = 1024;
constexpr size_t kNoSlot = SIZE_MAX;

struct Chunk {
    std::atomic<const char*> slots[kChunkSlots];
};
std::atomic<Chunk*> g_chunks[kMaxChunks];
std::atomic<int> g_inHandler{0};
std::mutex g_slotsMutex;
std::vector<size_t> g_freeSlots;
size_t g_nextSlot = 0;

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void remove_live_temporaries(int sig) {
    g_inHandler.fetch_add(1);
    for (std::atomic<Chunk*>& c : g_chunks) {
        Chunk* chunk = c.load();
        if (!chunk) break;
        for (std::atomic<const char*>& slot : chunk->slots)
            if (const char* path = slot.load()) ::unlink(path);
    }
    // Then the temporary folders, which only now are empty.
    for (std::atomic<Chunk*>& c : g_chunks) {
        Chunk* chunk = c.load();
        if (!chunk) break;
        for (std::atomic<const char*>& slot : chunk->slots)
            if (const char* path = slot.load()) ::rmdir(path);
    }
    // SA_RESETHAND has put back the default action: the process ends as it would have.
    ::raise(sig);
    g_inHandler.fetch_sub(1);
}

// Only where nobody else has taken the signal: an application's own handler or an
// ignored signal (nohup) stays as it is.
void install_handlers_once() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int sig : kSignals) {
            struct sigaction old {};
            if (::sigaction(sig, nullptr, &old) != 0) continue;
            if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
            struct sigaction act {};
            act.sa_handler = remove_live_temporaries;
            sigemptyset(&act.sa_mask);
            act.sa_flags = SA_RESETHAND | SA_NODEFER;
            ::sigaction(sig, &act, nullptr);
        }
    });
}

size_t register_path(const char* path) {
    std::lock_guard<std::mutex> lock(g_slotsMutex);
    size_t slot;
    if (!g_freeSlots.empty()) {
        slot = g_freeSlots.back();
        g_freeSlots.pop_back();
    } else {
        if (g_nextSlot >= kChunkSlots * kMaxChunks) return kNoSlot;  // still works, only not removed on a signal
        slot = g_nextSlot++;
        std::atomic<Chunk*>& c = g_chunks[slot / kChunkSlots];
        if (!c.load()) {
            Chunk* chunk = new Chunk;
            for (std::atomic<const char*>& s : chunk->slots) s.store(nullptr);
            c.store(chunk);
        }
    }
    g_chunks[slot / kChunkSlots].load()->slots[slot % kChunkSlots].store(path);
    return slot;
}

void unregister_path(size_t slot) {
    if (slot == kNoSlot) return;
    g_chunks[slot / kChunkSlots].load()->slots[slot % kChunkSlots].store(nullptr);
    // A handler running on another thread may still hold the path: let it finish.
    while (g_inHandler.load() != 0) continue;
    std::lock_guard<std::mutex> lock(g_slotsMutex);
    g_freeSlots.push_back(slot);
}

// ---- Names ----

// This process's number, read once: an import asks for it with every file. A child
// made by fork() reads its own.
pid_t g_pid = 0;

pid_t own_pid() {
    static std::once_flag once;
    std::call_once(once, [] { ::pthread_atfork(nullptr, nullptr, [] { g_pid = 0; }); });
    if (g_pid == 0) g_pid = ::getpid();
    return g_pid;
}

std::string folder_of(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Splits "<target>.<pid>.<8 hex digits>.tmp" into its target name and process number.
bool parse_temp_name(const std::string& name, std::string& target, pid_t& pid) {
    const size_t suffix = sizeof kTempSuffix - 1;
    if (name.size() <= suffix || name.compare(name.size() - suffix, suffix, kTempSuffix) != 0) return false;
    const std::string stem = name.substr(0, name.size() - suffix);
    const std::string::size_type hexDot = stem.rfind('.');
    if (hexDot == std::string::npos || stem.size() - hexDot - 1 != kHexDigits) return false;
    for (size_t i = hexDot + 1; i < stem.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(stem[i]))) return false;
    const std::string::size_type pidDot = stem.rfind('.', hexDot - 1);
    if (pidDot == std::string::npos || pidDot == 0 || hexDot - pidDot - 1 == 0 || hexDot - pidDot - 1 > 10)
        return false;
    long long value = 0;
    for (size_t i = pidDot + 1; i < hexDot; ++i) {
        if (stem[i] < '0' || stem[i] > '9') return false;
        value = value * 10 + (stem[i] - '0');
    }
    if (value <= 0 || value > INT32_MAX) return false;
    target = stem.substr(0, pidDot);
    pid = pid_t(value);
    return true;
}

// "<target>.<pid>.<8 hex digits>.tmp", the digits new each time.
std::string temp_name(const std::string& target) {
    // One generator for the process: seeding from the system for every file
    // would cost an import of many small samples more than its copying.
    static thread_local std::mt19937 rng{std::random_device{}()};
    char hex[kHexDigits + 1];
    std::snprintf(hex, sizeof hex, "%08x", unsigned(rng()));
    return target + "." + std::to_string(own_pid()) + "." + hex + kTempSuffix;
}

bool process_alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes `name` in `dir` when it is a regular file that nobody holds locked (and,
// with `minAge`, that has not changed for that long).
void remove_if_unheld(int dir, const char* name, time_t minAge) {
    const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st, again;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (minAge == 0 || std::time(nullptr) - st.st_mtime >= minAge) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dir, name, &again, AT_SYMLINK_NOFOLLOW) == 0 &&
        again.st_dev == st.st_dev && again.st_ino == st.st_ino)
        ::unlinkat(dir, name, 0);
    ::close(fd);
}

// Removes the folder `name` in `dir` with the plain files in it (a temporary folder of
// a process that has ended: nothing else is in it). Links and folders in it are left,
// and so then is the folder.
void remove_folder_of_files(int dir, const char* name) {
    const int fd = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    if (DIR* d = ::fdopendir(fd)) {
        std::vector<std::string> files;
        while (const dirent* e = ::readdir(d)) {
            struct stat st;
            if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
                files.push_back(e->d_name);
        }
        for (const std::string& f : files) ::unlinkat(fd, f.c_str(), 0);
        ::closedir(d);
    } else {
        ::close(fd);
    }
    ::unlinkat(dir, name, AT_REMOVEDIR);
}

template <typename Wanted>
void remove_stale(const std::string& folder, const Wanted& wanted) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        std::string target;
        pid_t pid = 0;
        if (parse_temp_name(e->d_name, target, pid) && wanted(target) && pid != own_pid() && !process_alive(pid))
            stale.push_back(e->d_name);
    }
    for (const std::string& name : stale) {
        struct stat st;
        if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            remove_folder_of_files(::dirfd(d), name.c_str());
        else
            remove_if_unheld(::dirfd(d), name.c_str(), 0);
    }
    ::closedir(d);
}

}  // namespace

TempFile::~TempFile() { Discard(); }

Result TempFile::Create(const std::string& target, bool tmpSuffixName, const wxString& subject, File& out,
                        bool lock) {
    Discard();
    install_handlers_once();
    m_targetLength = target.size();
    // "x" is O_CREAT|O_EXCL: the name must be new, and a link there counts as taken
    // (it is never followed). "e" is O_CLOEXEC.
    const auto create = [this] { return std::fopen(m_path.c_str(), "wbxe"); };
    FILE* fp = nullptr;
    if (tmpSuffixName) {
        m_path = target + kTempSuffix;
        fp = create();
        if (!fp && errno != EEXIST)
            return fail_errno(Failure::CannotCreate, subject,
                              from_utf8(tr("cannot create a temporary file beside it")));
    }
    if (!fp) {
        for (int i = 0; !fp && i < kTempNameTries; ++i) {
            m_path = temp_name(target);
            fp = create();
            if (!fp && errno != EEXIST) break;
        }
        if (!fp)
            return fail_errno(Failure::CannotCreate, subject,
                              from_utf8(tr("cannot create a temporary file beside it")));
    }
    m_path.shrink_to_fit();
    m_shared = tmpSuffixName && m_path.size() == target.size() + sizeof kTempSuffix - 1;
    if (m_shared) {
        struct stat st;
        if (::fstat(::fileno(fp), &st) != 0) {
            const Result r = fail_errno(Failure::CannotCreate, subject,
                                        from_utf8(tr("cannot open a temporary file beside it")));
            ::unlink(m_path.c_str());
            std::fclose(fp);
            return r;
        }
        m_dev = st.st_dev;
        m_ino = st.st_ino;
    }
    m_slot = register_path(m_path.c_str());
    m_live = true;
    // Held while it is written: another process's cleanup leaves it alone.
    if (lock) ::flock(::fileno(fp), LOCK_EX | LOCK_NB);
    out.Adopt(fp);
    return Result();
}

Result TempFile::Commit(const wxString& subject, bool sync) {
    if (!m_live) return fail(Failure::CannotWrite, subject, from_utf8(tr("no temporary file to put in place")));
    // The name must still be this file: had someone removed it and another run
    // taken the name, the rename would put that run's half-written file in place.
    if (!StillOurs()) {
        unregister_path(m_slot);
        m_live = false;
        return fail(Failure::CannotWrite, subject,
                    from_utf8(tr("its temporary file was removed while it was written")));
    }
    const std::string target = m_path.substr(0, m_targetLength);
    if (::rename(m_path.c_str(), target.c_str()) != 0) {
        const Result r = fail_errno(Failure::CannotWrite, subject, from_utf8(tr("cannot replace")));
        Discard();
        return r;
    }
    unregister_path(m_slot);
    m_live = false;
    if (sync) sync_folder_of(target);
    return Result();
}

void TempFile::Discard() {
    if (!m_live) return;
    unregister_path(m_slot);
    m_live = false;
    if (StillOurs()) ::unlink(m_path.c_str());
}

bool TempFile::StillOurs() const {
    if (!m_shared) return true;
    struct stat st;
    return ::lstat(m_path.c_str(), &st) == 0 && st.st_dev == m_dev && st.st_ino == m_ino;
}

TempFolder::~TempFolder() { Discard(); }

Result TempFolder::Create(const std::string& target, const wxString& subject) {
    Discard();
    install_handlers_once();
    m_target = target;
    for (int i = 0; i < kTempNameTries; ++i) {
        m_path = temp_name(target);
        if (::mkdir(m_path.c_str(), 0777) == 0) {
            m_slot = register_path(m_path.c_str());
            m_live = true;
            return Result();
        }
        if (errno != EEXIST) break;
    }
    return fail_errno(Failure::CannotCreate, subject, from_utf8(tr("cannot create a temporary folder beside it")));
}

Result TempFolder::CreateFile(const std::string& name, const wxString& subject, File& out) {
    if (!m_live) return fail(Failure::CannotCreate, subject, from_utf8(tr("no temporary folder to write in")));
    const std::string path = m_path + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return fail_errno(Failure::CannotCreate, subject, from_utf8(tr("cannot create")));
    Made made{std::unique_ptr<char[]>(new char[path.size() + 1]), 0};
    std::memcpy(made.path.get(), path.c_str(), path.size() + 1);
    made.slot = register_path(made.path.get());
    m_files.push_back(std::move(made));
    FILE* fp = ::fdopen(fd, "wb");
    if (!fp) {
        ::close(fd);
        return fail_errno(Failure::CannotCreate, subject, from_utf8(tr("cannot create")));
    }
    out.Adopt(fp);
    return Result();
}

Result TempFolder::Commit(const wxString& subject, bool& taken) {
    taken = false;
    if (!m_live) return fail(Failure::CannotWrite, subject, from_utf8(tr("no temporary folder to put in place")));
    // A folder in place that is empty is replaced; anything else keeps its name.
    if (::rename(m_path.c_str(), m_target.c_str()) != 0) {
        taken = errno == EEXIST || errno == ENOTEMPTY || errno == ENOTDIR || errno == EISDIR;
        const Result r = fail_errno(Failure::CannotCreate, subject,
                                    from_utf8(tr("cannot put the new folder in place")));
        Discard();
        return r;
    }
    for (Made& f : m_files) unregister_path(f.slot);
    m_files.clear();
    unregister_path(m_slot);
    m_live = false;
    return Result();
}

void TempFolder::Discard() {
    if (!m_live) return;
    for (Made& f : m_files) {
        ::unlink(f.path.get());
        unregister_path(f.slot);
    }
    m_files.clear();
    ::rmdir(m_path.c_str());
    unregister_path(m_slot);
    m_live = false;
}

void remove_stale_temporaries(const std::string& target, bool tmpSuffixName) {
    const std::string folder = folder_of(target);
    const std::string name = name_of(target);
    remove_stale(folder, [&](const std::string& of) { return of == name; });
    if (!tmpSuffixName) return;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    remove_if_unheld(dir, (name + kTempSuffix).c_str(), kSuffixNameStaleSeconds);
    ::close(dir);
}

void remove_stale_temporaries_in(const std::string& folder, const std::string& prefix) {
    remove_stale(folder, [&](const std::string& of) { return of.compare(0, prefix.size(), prefix) == 0; });
}

bool sync_folder_of(const std::string& path) {
    const int dfd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    const bool ok = ::fsync(dfd) == 0;
    ::close(dfd);
    return ok;
}
