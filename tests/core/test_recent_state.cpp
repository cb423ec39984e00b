// What the editor remembers between runs: the recent files and the folder last used
// per kind of file, in the user's state folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "config/recent_files.h"
#include "config/recent_folders.h"
#include "config/state_files.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;

namespace {

std::vector<wxString> Paths(std::initializer_list<const char*> paths) {
    return std::vector<wxString>(paths.begin(), paths.end());
}

class RecentState : public ::testing::Test {
protected:
    fixtures::TempDir dir;
    const std::string stateDir = dir / "state/Tembrix";
    const wxString recentFile = recent_files_path(stateDir);
    const wxString foldersFile = recent_folders_path(stateDir);
};

// The configuration folder and the state folder: each from its XDG variable when
// that is an absolute path, else below HOME.
TEST(UserFolders, FollowTheirXdgVariableElseHome) {
    const char* names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"};
    std::vector<std::optional<std::string>> kept;
    for (const char* name : names)
        kept.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    setenv("HOME", "/home/u", 1);
    struct Case {
        const char* variable;
        wxString (*folder)();
        const char* value;  // null: unset
        const char* expected;
    } const cases[] = {
        {"XDG_CONFIG_HOME", user_data_dir, "/somewhere/cfg", "/somewhere/cfg/Tembrix"},
        {"XDG_CONFIG_HOME", user_data_dir, nullptr, "/home/u/.config/Tembrix"},
        {"XDG_CONFIG_HOME", user_data_dir, "", "/home/u/.config/Tembrix"},
        {"XDG_CONFIG_HOME", user_data_dir, "relative/cfg", "/home/u/.config/Tembrix"},
        {"XDG_STATE_HOME", user_state_dir, "/x/state", "/x/state/Tembrix"},
        {"XDG_STATE_HOME", user_state_dir, nullptr, "/home/u/.local/state/Tembrix"},
        {"XDG_STATE_HOME", user_state_dir, "", "/home/u/.local/state/Tembrix"},
        {"XDG_STATE_HOME", user_state_dir, "relative/state", "/home/u/.local/state/Tembrix"},
    };
    for (const Case& c : cases) {
        if (c.value)
            setenv(c.variable, c.value, 1);
        else
            unsetenv(c.variable);
        EXPECT_EQ(c.folder(), c.expected) << c.variable << "=" << (c.value ? c.value : "(unset)");
    }
    EXPECT_EQ(recent_files_path("/x/Tembrix"), "/x/Tembrix/recent");
    for (size_t i = 0; i < std::size(names); ++i)
        if (kept[i]) setenv(names[i], kept[i]->c_str(), 1); else unsetenv(names[i]);
}

TEST_F(RecentState, RecentFilesSurviveARestartMostRecentFirst) {
    {
        RecentFiles recent(recentFile);
        EXPECT_TRUE(recent.Entries().empty());
        for (const char* p : {"/v/a.vpm", "/v/B", "/v/c.vpm"}) ASSERT_TRUE(recent.Add(p)) << p;
        // Opening one again moves it up instead of listing it twice.
        ASSERT_TRUE(recent.Add("/v/a.vpm"));
        EXPECT_EQ(recent.Entries(), Paths({"/v/a.vpm", "/v/c.vpm", "/v/B"}));
    }
    // The folder was made with its parents; the file holds one path a line.
    EXPECT_EQ(fixtures::read_text(recentFile.ToStdString()), "/v/a.vpm\n/v/c.vpm\n/v/B\n");
    RecentFiles restarted(recentFile);
    EXPECT_EQ(restarted.Entries(), Paths({"/v/a.vpm", "/v/c.vpm", "/v/B"}));
}

TEST_F(RecentState, RecentFilesKeepTheNineLatest) {
    RecentFiles recent(recentFile);
    for (int i = 1; i <= 12; ++i) ASSERT_TRUE(recent.Add(wxString::Format("/v/%d.vpm", i)));
    ASSERT_EQ(recent.Entries().size(), 9u);
    EXPECT_EQ(recent.Entries().front(), "/v/12.vpm");
    EXPECT_EQ(recent.Entries().back(), "/v/4.vpm");
    EXPECT_EQ(RecentFiles(recentFile).Entries(), recent.Entries());
}

TEST_F(RecentState, RemovedEntryStaysRemovedAfterARestart) {
    RecentFiles recent(recentFile);
    ASSERT_TRUE(recent.Add("/v/a.vpm"));
    ASSERT_TRUE(recent.Add("/v/gone.vpm"));
    ASSERT_TRUE(recent.Add("/v/c.vpm"));
    ASSERT_TRUE(recent.Remove("/v/gone.vpm"));
    EXPECT_EQ(recent.Entries(), Paths({"/v/c.vpm", "/v/a.vpm"}));
    EXPECT_EQ(RecentFiles(recentFile).Entries(), Paths({"/v/c.vpm", "/v/a.vpm"}));
}

// Two windows at once: each change starts from what the file holds now, a removal
// too (a window dropping an entry keeps the other window's newer ones).
TEST_F(RecentState, TwoWindowsKeepEachOthersEntries) {
    struct Step {
        int window;  // 0 or 1
        bool add;    // else remove
        const char* path;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<wxString> expected;
    } const cases[] = {
        {"adds", {{0, true, "/v/a.vpm"}, {1, true, "/v/b.vpm"}, {0, true, "/v/c.vpm"}},
         Paths({"/v/c.vpm", "/v/b.vpm", "/v/a.vpm"})},
        {"remove after the other adds", {{0, true, "/v/a.vpm"}, {0, true, "/v/gone.vpm"}, {1, true, "/v/b.vpm"},
                                         {0, false, "/v/gone.vpm"}},
         Paths({"/v/b.vpm", "/v/a.vpm"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(stateDir);
        RecentFiles windows[] = {RecentFiles(recentFile), RecentFiles(recentFile)};
        for (const Step& s : c.steps)
            ASSERT_TRUE(s.add ? windows[s.window].Add(s.path) : windows[s.window].Remove(s.path)) << s.path;
        EXPECT_EQ(windows[c.steps.back().window].Entries(), c.expected);
        EXPECT_EQ(RecentFiles(recentFile).Entries(), c.expected);
    }
}

TEST_F(RecentState, HandEditedFileKeepsOnlyAbsolutePathsOnce) {
    fs::create_directories(stateDir);
    std::string text = "/v/a.vpm\r\n\nrelative.vpm\n/v/a.vpm\n/v/\xC3\xA4.vpm\n/v/bad\xFF.vpm\n";
    for (int i = 0; i < 20; ++i) text += "/v/more" + std::to_string(i) + "\n";
    fixtures::write_text(recentFile.ToStdString(), text);
    RecentFiles recent(recentFile);
    ASSERT_EQ(recent.Entries().size(), 9u);
    EXPECT_EQ(recent.Entries()[0], "/v/a.vpm");
    EXPECT_EQ(recent.Entries()[1], wxString::FromUTF8("/v/\xC3\xA4.vpm"));
    EXPECT_EQ(recent.Entries()[2], "/v/more0");
}

TEST_F(RecentState, PathsTheFileCannotHoldAreNotListed) {
    RecentFiles recent(recentFile);
    for (const char* p : {"relative.vpm", "/v/two\nlines.vpm", ""}) {
        EXPECT_TRUE(recent.Add(p));
        EXPECT_TRUE(recent.Entries().empty()) << p;
    }
}

// A state "folder" that is a file cannot hold the list (a read-only one would not do
// for root, who writes there all the same).
TEST_F(RecentState, UnwritableStateFolderIsReportedAndTheListStillChanges) {
    fs::create_directories(dir / "state");
    fixtures::write_text(stateDir, "not a folder");
    RecentFiles recent(recentFile);
    const Result r = recent.Add("/v/a.vpm");
    EXPECT_FALSE(r);
    EXPECT_NE(message_of(r).Find(stateDir), wxNOT_FOUND) << r.message();
    EXPECT_EQ(recent.Entries(), Paths({"/v/a.vpm"}));
    RecentFolders folders(foldersFile);
    EXPECT_FALSE(folders.SetFromFile(FolderKind::Voice, "/v/a.vpm"));
}

TEST_F(RecentState, FoldersAreKeptPerKindOfFile) {
    const std::string voices = dir / "voices", sounds = dir / "sounds";
    fs::create_directories(voices);
    fs::create_directories(sounds);
    {
        RecentFolders folders(foldersFile);
        EXPECT_EQ(folders.Get(FolderKind::Voice), "");
        EXPECT_EQ(folders.Get(FolderKind::Audio), "");
        ASSERT_TRUE(folders.SetFromFile(FolderKind::Voice, voices + "/German.vpm"));
        ASSERT_TRUE(folders.SetFromFile(FolderKind::Audio, sounds + "/take.flac"));
    }
    RecentFolders restarted(foldersFile);
    EXPECT_EQ(restarted.Get(FolderKind::Voice), voices);
    EXPECT_EQ(restarted.Get(FolderKind::Audio), sounds);
    EXPECT_EQ(fixtures::read_text(foldersFile.ToStdString()),
              "audio=" + sounds + "\nvoice=" + voices + "\n");

    // A folder that went away is no place to start a dialog.
    fs::remove_all(sounds);
    EXPECT_EQ(RecentFolders(foldersFile).Get(FolderKind::Audio), "");
}

TEST_F(RecentState, FoldersFileKeepsKeysItDoesNotKnow) {
    fs::create_directories(stateDir);
    fixtures::write_text(foldersFile.ToStdString(), "=/nothing\nnoequals\nimages=/pics\nvoice=relative\n");
    RecentFolders folders(foldersFile);
    EXPECT_EQ(folders.Get(FolderKind::Voice), "");
    ASSERT_TRUE(folders.SetFromFile(FolderKind::Voice, dir / "German.vpm"));
    EXPECT_EQ(fixtures::read_text(foldersFile.ToStdString()), "images=/pics\nvoice=" + dir.path() + "\n");
}

// A FIFO in place of a state file would hold the window at its start (an open for
// reading waits for a writer): it reads as no entries, at once, and stays a FIFO.
TEST_F(RecentState, AFifoInPlaceOfAStateFileReadsAsEmptyWithoutWaiting) {
    fs::create_directories(stateDir);
    for (const wxString& file : {recentFile, foldersFile}) {
        SCOPED_TRACE(file.ToStdString());
        ASSERT_EQ(::mkfifo(file.fn_str(), 0600), 0);
        std::future<size_t> read = std::async(std::launch::async, [&] { return read_state_lines(file).size(); });
        const bool waited = read.wait_for(std::chrono::seconds(20)) != std::future_status::ready;
        // A writer that comes and goes ends a wait, so that the test can end.
        if (waited) ::close(::open(file.fn_str(), O_WRONLY | O_NONBLOCK));
        EXPECT_FALSE(waited) << "the read waits on the FIFO";
        EXPECT_EQ(read.get(), 0u);
        if (!waited) {
            EXPECT_TRUE(RecentFiles(recentFile).Entries().empty());
            EXPECT_EQ(RecentFolders(foldersFile).Get(FolderKind::Voice), "");
        }
        EXPECT_TRUE(fs::is_fifo(file.ToStdString()));
        fs::remove(file.ToStdString());
    }
}

}  // namespace
