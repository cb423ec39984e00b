// The one routine that replaces a file: links followed, permissions kept, nothing
// half-written on failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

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
        return Result::Fail(Failure::CannotRead, "source", "gone");
    });
    EXPECT_EQ(r.kind(), Failure::CannotRead);
    EXPECT_EQ(r.message(), "source: gone");
    EXPECT_EQ(fixtures::read_text(dir / "target"), "old");
    EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"target"});

    // The disk fills up.
    const int code = voiceops::run_with_file_size_limit(10, [&] {
        const Result full = safe_replace_contents(dir / "target", std::string(100, 'x'));
        return full.kind() == Failure::CannotWrite && full.sysError() == EFBIG ? 0 : 1;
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
        EXPECT_EQ(r.kind(), Failure::CannotWrite) << name;
        EXPECT_NE(r.message().find("not a regular file"), wxString::npos) << r.message();
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(voiceops::list_dir(dir.path()), (std::set<std::string>{"fifo", "folder"}));

    // A file the user may not write stays as it is, as opening it for writing would.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    fixtures::write_text(dir / "readonly", "old");
    fs::permissions(dir / "readonly", fs::perms(0444));
    EXPECT_EQ(safe_replace_contents(dir / "readonly", std::string("x")).sysError(), EACCES);
    EXPECT_EQ(fixtures::read_text(dir / "readonly"), "old");
}
