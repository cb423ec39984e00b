#include "io/safe_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

constexpr int kTempNameTries = 100;

// The file a write to `path` really reaches: a symbolic link is followed to its end.
Result resolve_target(const wxString& path, std::string& target) {
    target = static_cast<const char*>(path.fn_str());
    if (target.empty()) return Result::Fail(Failure::Refused, path, "no file named");
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = ::realpath(target.c_str(), nullptr);
        if (!real) return Result::FailErrno(Failure::CannotCreate, path, "cannot follow the link");
        target = real;
        std::free(real);
    }
    return Result();
}

// Opens a new temporary file exclusively, never through a link: first `preferred`
// (when given), else "<target>.<random>.tmp".
bool create_temp(const std::string& target, const std::string& preferred, std::string& temp, int& fd) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    if (!preferred.empty()) {
        temp = preferred;
        fd = ::open(temp.c_str(), flags, 0666);
        if (fd >= 0) return true;
        if (errno != EEXIST && errno != ELOOP) return false;
    }
    std::random_device seed;
    std::mt19937 rng(seed());
    for (int i = 0; i < kTempNameTries; ++i) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(rng()));
        temp = target + suffix;
        fd = ::open(temp.c_str(), flags, 0666);
        if (fd >= 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

void sync_folder_of(const std::string& target) {
    const std::string::size_type slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace

Result safe_replace(const wxString& path, const std::function<Result(File& out)>& write,
                    const ReplaceOptions& options) {
    std::string target;
    if (Result r = resolve_target(path, target); !r) return r;

    struct stat st;
    const bool existed = ::stat(target.c_str(), &st) == 0;
    if (existed) {
        if (!S_ISREG(st.st_mode)) return Result::Fail(Failure::CannotWrite, path, "not a regular file");
        // As opening it for writing would: a file the user may not write stays as it is.
        if (::access(target.c_str(), W_OK) != 0) return Result::FailErrno(Failure::CannotWrite, path, "cannot write");
    }

    std::string temp;
    int fd = -1;
    const std::string preferred = static_cast<const char*>(options.tempPath.fn_str());
    if (!create_temp(target, preferred, temp, fd))
        return Result::FailErrno(Failure::CannotCreate, path, "cannot create a temporary file beside it");
    const wxString tempName = wxString(temp.c_str(), wxConvFile);

    File out;
    FILE* fp = ::fdopen(fd, "wb");
    if (!fp) {
        const int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Result::Fail(Failure::CannotCreate, tempName, "cannot open", saved);
    }
    out.Adopt(fp);

    Result result = write(out);
    if (result) {
        if (existed) {
            // The replacement is the same file to its users: same permissions, same owner.
            if (::fchmod(::fileno(out.fp()), st.st_mode & 07777) != 0)
                result = Result::FailErrno(Failure::CannotWrite, tempName, "cannot set its permissions");
            else if (::fchown(::fileno(out.fp()), st.st_uid, st.st_gid) != 0 && errno != EPERM)
                result = Result::FailErrno(Failure::CannotWrite, tempName, "cannot set its owner");
        }
    }
    if (result && !out.Sync()) result = Result::FailErrno(Failure::CannotWrite, path, "cannot write");
    if (!out.Close() && result) result = Result::FailErrno(Failure::CannotWrite, path, "cannot write");
    if (result && ::rename(temp.c_str(), target.c_str()) != 0)
        result = Result::FailErrno(Failure::CannotWrite, path, "cannot replace");
    if (!result) {
        ::unlink(temp.c_str());
        return result;
    }
    sync_folder_of(target);
    return result;
}

Result safe_replace_contents(const wxString& path, const void* data, size_t size) {
    return safe_replace(path, [&](File& out) {
        if (size > 0 && std::fwrite(data, 1, size, out.fp()) != size)
            return Result::FailErrno(Failure::CannotWrite, path, "cannot write");
        return Result();
    });
}
