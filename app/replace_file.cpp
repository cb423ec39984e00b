/*
 * Copies the caller's bytes into a fresh temporary file next to the target, flushes it, gives it
 * the old file's permissions and renames it over the target, so readers see either the whole old
 * file or the whole new one. A link is resolved first, and a target that exists but is not a
 * regular file is refused. write_all loops over partial writes and retries on EINTR. The folder is
 * synced after the rename so the new name persists.
 */
#include "app/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kTempNameTries = 100;

bool write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

}  // namespace

bool replace_file_contents(const wxString& path, const void* data, size_t size) {
    if (path.empty()) return false;
    std::string target(static_cast<const char*>(path.fn_str()));
    if (target.empty()) return false;

    // Replace what a link points to, not the link itself.
    struct stat st;
    bool existed = false;
    // If realpath fails, as for a dangling link, target stays the link's own path and the rename
    // replaces the link.
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = ::realpath(target.c_str(), nullptr);
        if (real) {
            target = real;
            std::free(real);
        }
    }
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return false;
        existed = true;
    }

    std::string temp;
    int fd = -1;
    // O_EXCL fails with EEXIST on a taken name, such as a leftover from a run with the same pid,
    // so suffixes _0 to _99 are tried; any other error ends at once.
    for (int i = 0; i < kTempNameTries && fd < 0; ++i) {
        temp = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(i);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = write_all(fd, static_cast<const char*>(data), size);
    // The replacement keeps the permissions of the file it replaces.
    if (ok && existed) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    // A failed close also fails the call, since a delayed write error can surface there.
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the new name itself durable; the data already is.
    const std::string::size_type slash = target.rfind('/');
    // For example, "a.vpm" gives ".", "/a.vpm" gives "/", and "/x/a.vpm" gives "/x".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}
