// The one routine that replaces a file: links followed, permissions kept, nothing
// half-written on failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "io/safe_replace.h"
#include "support/fixtures.h"
#include "support/voice_ops.h"

namespace fs = std::filesystem;
using fixtures::TempDir;

namespace {

mode_t mode_of(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace

TEST(SafeReplace, ReplacesTheFileReallyNamedAndKeepsItsPermissions) {
    struct Case {
        const char* name;
        // Makes what `dir/target` names; returns the path of the file really written.
        std::function<std::string(const TempDir&)> make;
        mode_t mode;  // the mode the written file must have afterwards
    } cases[] = {
        {"new file", [](const TempDir& d) { return d / "target"; }, 0644},
        {"existing private file",
         [](const TempDir& d) {
             fixtures::write_text(d / "target", "old");
             fs::permissions(d / "target", fs::perms(0600));
             return d / "target";
         },
         0600},
        {"link to a private file in another folder",
         [](const TempDir& d) {
             fs::create_directory(d / "real");
             fixtures::write_text(d / "real/file", "old");
             fs::permissions(d / "real/file", fs::perms(0640));
             fs::create_symlink("real/file", d / "target");
             return d / "real/file";
         },
         0640},
        {"link to a link",
         [](const TempDir& d) {
             fixtures::write_text(d / "file", "old");
             fs::permissions(d / "file", fs::perms(0600));
             fs::create_symlink(d / "file", d / "middle");
             fs::create_symlink(d / "middle", d / "target");
             return d / "file";
         },
         0600},
    };
    const mode_t oldMask = ::umask(022);
    for (const Case& c : cases) {
        TempDir dir;
        const std::string real = c.make(dir);
        const bool wasLink = fs::is_symlink(dir / "target");
        const auto before = voiceops::list_dir(dir.path());
        const Result r = safe_replace_contents(dir / "target", std::string("new bytes"));
        ASSERT_TRUE(r.ok()) << c.name << ": " << r.message();
        EXPECT_EQ(fixtures::read_text(real), "new bytes") << c.name;
        EXPECT_EQ(mode_of(real), c.mode) << c.name;
        EXPECT_EQ(fs::is_symlink(dir / "target"), wasLink) << c.name;
        if (wasLink) {
            EXPECT_EQ(voiceops::list_dir(dir.path()), before) << c.name;
        }
    }
    ::umask(oldMask);
}

TEST(SafeReplace, AFailureLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    fixtures::write_text(dir / "target", "old");
    // The writer fails part-way: whatever it wrote goes with the temporary file.
    const Result r = safe_replace(dir / "target", [&](File& out) {
        std::fputs("half", out.fp());
        return fail(Failure::CannotRead, "source", "gone");
    });
    EXPECT_EQ(r.error().kind(), Failure::CannotRead);
    EXPECT_EQ(r.message(), "source: gone");
    EXPECT_EQ(fixtures::read_text(dir / "target"), "old");
    EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"target"});

    // The disk fills up.
    const int code = voiceops::run_with_file_size_limit(10, [&] {
        const Result full = safe_replace_contents(dir / "target", std::string(100, 'x'));
        return full.error().kind() == Failure::CannotWrite && full.error().sysError() == EFBIG ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fixtures::read_text(dir / "target"), "old");
    EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"target"});
}

TEST(SafeReplace, RefusesWhatIsNoRegularFileOrMayNotBeWritten) {
    TempDir dir;
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    for (const char* name : {"folder", "fifo"}) {
        const Result r = safe_replace_contents(dir / name, std::string("x"));
        EXPECT_EQ(r.error().kind(), Failure::CannotWrite) << name;
        EXPECT_NE(r.message().find("not a regular file"), wxString::npos) << r.message();
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(voiceops::list_dir(dir.path()), (std::set<std::string>{"fifo", "folder"}));

    // A file the user may not write stays as it is, as opening it for writing would
    // (run where permission bits bind, as root too).
    fixtures::write_text(dir / "readonly", "old");
    fs::permissions(dir / "readonly", fs::perms(0444));
    EXPECT_EQ(voiceops::run_without_permission_overrides([&] {
                  return safe_replace_contents(dir / "readonly", std::string("x")).error().sysError() == EACCES ? 0 : 1;
              }),
              0);
    EXPECT_EQ(fixtures::read_text(dir / "readonly"), "old");
    EXPECT_EQ(voiceops::list_dir(dir.path()), (std::set<std::string>{"fifo", "folder", "readonly"}));
}

namespace {

// The temporary files in `dir` (names ending in ".tmp").
std::set<std::string> temporaries(const std::string& dir) {
    std::set<std::string> names;
    for (const std::string& n : voiceops::list_dir(dir))
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".tmp") == 0) names.insert(n);
    return names;
}

// Runs `body` in a child process; returns the signal that ended it (0 when it exited).
int signal_that_ends(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// The number of a process that has ended and been reaped.
pid_t ended_process() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

}  // namespace

// Ctrl-C, a TERM from the system or a closed terminal part-way through a write: the
// process ends as the signal says, and its temporary file goes with it.
TEST(SafeReplace, AnInterruptedReplaceLeavesNoTemporaryFile) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        fixtures::write_text(dir / "target", "old");
        const int ended = signal_that_ends([&] {
            // The signal ends the process before the replace returns.
            safe_replace(dir / "target", [&](File& out) {
                std::fputs("half", out.fp());
                std::fflush(out.fp());
                ::raise(sig);
                return Result();
            }).discard();
        });
        EXPECT_EQ(ended, sig);
        EXPECT_EQ(fixtures::read_text(dir / "target"), "old") << sig;
        EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"target"}) << sig;
    }
}

// kill -9 gives no chance to clean up: the next replace of the same target removes
// what the dead run left, and nothing that a live run or another target owns.
TEST(SafeReplace, TheNextReplaceRemovesTheTemporaryFilesOfARunThatWasKilled) {
    TempDir dir;
    fixtures::write_text(dir / "out.vpm", "old");
    // Each killed run leaves its temporary file; the next run's start removes it.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(signal_that_ends([&] {
                      // The kill ends the process before the replace returns.
                      safe_replace(dir / "out.vpm", [&](File& out) {
                          std::fputs(std::string(5000, 'x').c_str(), out.fp());
                          std::fflush(out.fp());
                          ::raise(SIGKILL);
                          return Result();
                      }).discard();
                  }),
                  SIGKILL);
        EXPECT_EQ(temporaries(dir.path()).size(), 1u);
    }
    // Of another target, and of the same target by a process that is still running.
    const std::string dead = std::to_string(ended_process());
    const std::string others[] = {"other.vpm." + dead + ".0badc0de.tmp",
                                  "out.vpm." + std::to_string(::getppid()) + ".00c0ffee.tmp"};
    for (const std::string& name : others) fixtures::write_text(dir / name, "not stale");

    ASSERT_TRUE(safe_replace_contents(dir / "out.vpm", std::string("new")).ok());
    EXPECT_EQ(fixtures::read_text(dir / "out.vpm"), "new");
    EXPECT_EQ(temporaries(dir.path()), std::set<std::string>(std::begin(others), std::end(others)));
}

// The language change's fixed name carries no process number: it is taken for stale
// only when nobody holds it and it has not changed for a minute.
TEST(SafeReplace, AStaleTmpSuffixNameIsRemovedAndUsedAgain) {
    TempDir dir;
    fixtures::write_text(dir / "v.vpm", "old");
    fixtures::write_text(dir / "v.vpm.tmp", "left by a killed run");
    const auto twoMinutesAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
    std::filesystem::last_write_time(dir / "v.vpm.tmp", twoMinutesAgo);
    ReplaceOptions options;
    options.tmpSuffixName = true;
    std::set<std::string> whileWriting;
    ASSERT_TRUE(safe_replace(dir / "v.vpm", [&](File& out) {
                    whileWriting = voiceops::list_dir(dir.path());
                    std::fputs("new", out.fp());
                    return Result();
                }, options).ok());
    // The stale file went first, and the new one took its name.
    EXPECT_EQ(whileWriting, (std::set<std::string>{"v.vpm", "v.vpm.tmp"}));
    EXPECT_EQ(fixtures::read_text(dir / "v.vpm"), "new");
    EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"v.vpm"});
}

// In a work folder a link is replaced itself: the file it points to stays as it was.
TEST(SafeReplace, WithoutFollowingLinksReplacesTheLinkItself) {
    TempDir dir;
    fixtures::write_text(dir / "precious.txt", "precious");
    std::filesystem::create_symlink(dir / "precious.txt", dir / "sample_langdesc.ini");
    ReplaceOptions options;
    options.followLink = false;
    ASSERT_TRUE(safe_replace_contents(dir / "sample_langdesc.ini", std::string("new"), options).ok());
    EXPECT_EQ(fixtures::read_text(dir / "precious.txt"), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "sample_langdesc.ini"));
    EXPECT_EQ(fixtures::read_text(dir / "sample_langdesc.ini"), "new");
}
