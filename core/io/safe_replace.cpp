#include "io/safe_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "io/temp_file.h"

namespace {

// The file a write to `path` really reaches: a symbolic link is followed to its end.
Result resolve_target(const wxString& path, std::string& target) {
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = ::realpath(target.c_str(), nullptr);
        if (!real) return fail_errno(Failure::CannotCreate, path, from_utf8(tr("cannot follow the link")));
        target = real;
        std::free(real);
    }
    return Result();
}

}  // namespace

Result safe_replace(const wxString& path, const std::function<Result(File& out)>& write,
                    const ReplaceOptions& options) {
    std::string target = static_cast<const char*>(path.fn_str());
    if (target.empty()) return fail(Failure::Refused, path, from_utf8(tr("no file named")));
    if (options.followLink) {
        if (Result r = resolve_target(path, target); !r) return r;
    }

    struct stat st;
    const bool existed = ::lstat(target.c_str(), &st) == 0 && !S_ISLNK(st.st_mode);
    if (existed) {
        if (!S_ISREG(st.st_mode)) return fail(Failure::CannotWrite, path, from_utf8(tr("not a regular file")));
        // As opening it for writing would: a file the user may not write stays as it is.
        if (::access(target.c_str(), W_OK) != 0)
            return fail_errno(Failure::CannotWrite, path, from_utf8(tr("cannot write")));
    }

    remove_stale_temporaries(target, options.tmpSuffixName);
    TempFile temp;
    File out;
    if (Result r = temp.Create(target, options.tmpSuffixName, path, out); !r) return r;
    const wxString tempName = wxString(temp.path().c_str(), wxConvFile);

    Result result = write(out);
    if (result && existed) {
        // The replacement is the same file to its users: same permissions, same owner.
        if (::fchmod(::fileno(out.fp()), st.st_mode & 07777) != 0)
            result = fail_errno(Failure::CannotWrite, tempName, from_utf8(tr("cannot set its permissions")));
        else if (::fchown(::fileno(out.fp()), st.st_uid, st.st_gid) != 0 && errno != EPERM)
            result = fail_errno(Failure::CannotWrite, tempName, from_utf8(tr("cannot set its owner")));
    }
    if (result && !out.Sync()) result = fail_errno(Failure::CannotWrite, path, from_utf8(tr("cannot write")));
    if (!out.Close() && result) result = fail_errno(Failure::CannotWrite, path, from_utf8(tr("cannot write")));
    if (result) result = temp.Commit(path, true);
    // An uncommitted temporary file goes with `temp`.
    return result;
}

Result safe_replace_contents(const wxString& path, const void* data, size_t size, const ReplaceOptions& options) {
    return safe_replace(path, [&](File& out) -> Result {
        if (size > 0 && std::fwrite(data, 1, size, out.fp()) != size)
            return fail_errno(Failure::CannotWrite, path, from_utf8(tr("cannot write")));
        return Result();
    }, options);
}
