// File > Open recent and the folders file dialogs start in, at event level: what
// the user opened comes back after a restart, and a missing entry is dropped.
#include <wx/filehistory.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "gui_fixtures.h"
#include "wx_test_support.h"

namespace {

std::vector<wxString> Entries(const Tembrix* frame) {
    std::vector<wxString> entries;
    const wxFileHistory& history = frame->GetRecentFiles();
    for (size_t i = 0; i < history.GetCount(); ++i) entries.push_back(history.GetHistoryFile(i));
    return entries;
}

class RecentFilesTest : public FrameTest {
protected:
    // Opens `path` through File > Open.
    void Open(const std::string& path) {
        dialogs.files.push_back(path);
        Menu(ID_OPEN);
    }
    // Closes the window and opens a new one, as a restart of the program does.
    void Restart() {
        DestroyNow(frame);
        frame = NewFrame(TestCatalogue(), config.get(), ConfigPath(), dialogs);
    }
    bool RecentEnabled() const { return frame->GetMenuBar()->IsEnabled(ID_OPEN_RECENT); }
};

TEST_F(RecentFilesTest, VoicesAndWorkFoldersOpenedComeBackAfterARestart) {
    EXPECT_FALSE(RecentEnabled());
    std::filesystem::create_directories(tmp / "voices");
    const std::string voice = tmp / "voices/German.vpm";
    fixtures::write_file(voice, gui::GermanVoice().build());
    const std::string other = gui::MakeSampleSet(tmp, gui::GermanVoice(), "Other");

    Open(voice);
    Open(gui::SampleFile(other, 12));  // listed as its work folder
    Open(voice);                       // again: moves up, not listed twice
    Open(tmp / "notes.txt");           // opens nothing: not listed
    const std::vector<wxString> expected{voice, tmp / "Other"};
    EXPECT_EQ(Entries(frame), expected);
    EXPECT_TRUE(RecentEnabled());

    Restart();
    EXPECT_EQ(Entries(frame), expected);
    EXPECT_TRUE(RecentEnabled());
    EXPECT_EQ(frame->GetDocument().Language(), nullptr);

    // Choosing an entry opens it as Open would: here the work folder loads its set.
    Menu(wxID_FILE2);
    EXPECT_EQ(ShownSampleBase(frame), other);
    EXPECT_EQ(frame->GetDocument().Language(), &Lang("de"));
    EXPECT_EQ(Entries(frame), (std::vector<wxString>{tmp / "Other", voice}));
    EXPECT_EQ(dialogs.asked.size(), 4u) << "no dialog for a recent file";
}

// A voice and its work folder are one voice: listed once, as the voice file, which
// opens the work as it was left.
TEST_F(RecentFilesTest, AVoiceAndItsWorkFolderAreOneEntry) {
    const std::string voice = tmp / "German.vpm";
    fixtures::write_file(voice, gui::GermanVoice().build());
    Open(voice);
    Open(tmp / "German/sample_012.wav");
    Open(tmp / "German");
    EXPECT_EQ(Entries(frame), std::vector<wxString>{voice});

    // Its voice file gone, the folder is all there is of it.
    std::filesystem::remove(voice);
    Open(tmp / "German");
    EXPECT_EQ(Entries(frame), (std::vector<wxString>{tmp / "German", voice}));
    fixtures::write_file(voice, gui::GermanVoice().build());
    Open(voice);
    EXPECT_EQ(Entries(frame), std::vector<wxString>{voice});
}

TEST_F(RecentFilesTest, OnlyTheNineLatestAreListed) {
    for (int i = 1; i <= 10; ++i) {
        const std::string voice = tmp / ("v" + std::to_string(i) + ".vpm");
        fixtures::write_file(voice, gui::GermanVoice().build());
        Open(voice);
    }
    const std::vector<wxString> entries = Entries(frame);
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries.front(), tmp / "v10.vpm");
    EXPECT_EQ(entries.back(), tmp / "v2.vpm");
}

// A voice that failed to open is not listed; one that is gone is dropped when chosen.
TEST_F(RecentFilesTest, MissingEntryIsDroppedWhenChosenWithAMessage) {
    const std::string kept = gui::MakeSampleSet(tmp, gui::GermanVoice(), "Kept");
    const std::string gone = tmp / "Gone.vpm";
    fixtures::write_file(gone, gui::GermanVoice().build());
    Open(gone);
    Open(kept + "_000.bin");
    fixtures::write_text(tmp / "bad.vpm", "not a voice");
    Open(tmp / "bad.vpm");
    ASSERT_EQ(Entries(frame), (std::vector<wxString>{tmp / "Kept", gone}));
    std::filesystem::remove(gone);
    dialogs.asked.clear();

    dialogs.answers.push_back(wxOK);
    Menu(wxID_FILE2);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0],
              "message: Open recent: \"" + gone + "\" no longer exists. It has been removed from the recent files.");
    // The loaded voice stays; the entry is gone, also for the next run.
    EXPECT_EQ(ShownSampleBase(frame), kept);
    EXPECT_EQ(Entries(frame), std::vector<wxString>{tmp / "Kept"});
    Restart();
    EXPECT_EQ(Entries(frame), std::vector<wxString>{tmp / "Kept"});
}

TEST_F(RecentFilesTest, FileDialogsStartInTheFolderLastUsedForVoices) {
    std::filesystem::create_directories(tmp / "voices");
    const std::string voice = tmp / "voices/German.vpm";
    fixtures::write_file(voice, gui::GermanVoice().build());

    Open(voice);
    EXPECT_EQ(dialogs.folder, "");  // first run: nothing remembered
    Restart();
    dialogs.files.push_back("");
    Menu(ID_OPEN);
    EXPECT_EQ(dialogs.folder, tmp / "voices");
    // Change language ID without a voice asks for a voice file too.
    dialogs.files.push_back("");
    Menu(ID_CHANGE_LANGID);
    EXPECT_EQ(dialogs.folder, tmp / "voices");

    // The folder of the file picked counts even when it does not open.
    fixtures::write_text(tmp / "bad.vpm", "not a voice");
    Open(tmp / "bad.vpm");
    dialogs.files.push_back("");
    Menu(ID_OPEN);
    EXPECT_EQ(dialogs.folder, tmp.path());
}

TEST_F(RecentFilesTest, SaveAsProposesACustomNameBesideTheVoice) {
    const std::string voice = tmp / "German.vpm";
    fixtures::write_file(voice, gui::GermanVoice().build());
    Open(voice);
    const std::string target = tmp / "elsewhere.vpm";
    dialogs.files.push_back(target);
    Menu(ID_SAVE_AS);
    EXPECT_EQ(dialogs.folder, tmp.path());
    EXPECT_EQ(dialogs.name, "German-custom.vpm");
    EXPECT_TRUE(fixtures::exists(target));
    // Saving is not opening: the list is unchanged.
    EXPECT_EQ(Entries(frame), std::vector<wxString>{voice});
}

// A state folder that cannot be written is said once, not at every file opened; the
// files open all the same.
TEST_F(RecentFilesTest, UnwritableStateFolderIsReportedOnce) {
    fixtures::write_text(stateHome.path() + "/Tembrix", "not a folder");
    const std::string voice = tmp / "German.vpm";
    fixtures::write_file(voice, gui::GermanVoice().build());
    CaptureErrors log;
    Open(voice);
    Open(voice);
    EXPECT_EQ(frame->GetDocument().Language(), &Lang("de"));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.errors[0].StartsWith("Unable to remember the recent files and folders: ")) << log.errors[0];
    EXPECT_EQ(Entries(frame), std::vector<wxString>{voice});  // listed for this run
}

}  // namespace
