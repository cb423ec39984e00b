// The main window at event level: start state, loading a sample set, Close,
// Open with its import and extracted-set branches, About.
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "gui_fixtures.h"
#include "gui/user_sentence_list.h"
#include "gui/vpm_sentence_list.h"
#include "gui/sample_list.h"
#include "wx_dialog_expectations.h"
#include "wx_test_support.h"

namespace {

// The title before anything is loaded carries the version text, while the title after Close or a
// failed load is plain "Tembrix", so the start state and the no-voice state are checked apart.
const std::string kInitialTitle = std::string("Tembrix ") + TEMBRIX_VERSION_TEXT + ", an editor for Garmin VPM voice files";
// The fake dialogs record this message as "file: " followed by the message, while the real file
// selector hands it back unchanged in FileAsked.
const char kOpenTitle[] = "Open a Voice file or an extracted Wave file";

// Buttons and samples count from 1 and the number is zero-padded to three digits, so button index
// 6 shows "007 - Sample is not available !!".
wxString NotAvailable(int n) { return wxString::Format("%03d - Sample is not available !!", n); }

// Only field 0 of the status bar is read, the one every command here writes its progress to.
wxString Status(Tembrix* frame) { return frame->GetStatusBar()->GetStatusText(0); }

// Adds one shared check of the empty state to FrameTest, for use after Close and after a set the
// catalogue does not know.
class MainWindow : public FrameTest {
protected:
    // Every view shows no voice: the state after Close or a failed load.
    void ExpectNoVoiceShown() {
        // Not kInitialTitle: once a set has been loaded and dropped, the version text does not
        // come back.
        EXPECT_EQ(frame->GetTitle(), "Tembrix");
        EXPECT_EQ(frame->GetDocument().Language(), nullptr);
        for (int i = 0; i < kSampleButtons; ++i) {
            EXPECT_EQ(frame->GetSampleButton(i)->GetLabel(), NotAvailable(i + 1));
            EXPECT_FALSE(frame->GetSampleButton(i)->IsEnabled()) << "button " << i + 1;
        }
        EXPECT_EQ(frame->GetSampleList()->GetItemCount(), 0);
        EXPECT_EQ(frame->GetUserSentences()->GetItemCount(), 0);
        EXPECT_EQ(frame->GetVPMSentences()->GetItemCount(), 0);
        // The filter choice keeps one entry here but has none at start, so the empty state and the
        // start state differ. ASSERT ends only this helper, which keeps GetString(0) from reading
        // a missing entry.
        ASSERT_EQ(frame->GetFilterChoice()->GetCount(), 1u);
        EXPECT_EQ(frame->GetFilterChoice()->GetString(0), "Show all sentences");
        EXPECT_EQ(frame->GetFilterChoice()->GetSelection(), 0);
        EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_CLOSE));
        EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_SAVE_AS));
    }
};

TEST_F(MainWindow, StartsWithNoVoiceAndEveryButtonDisabled) {
    EXPECT_EQ(frame->GetTitle(), kInitialTitle);
    EXPECT_EQ(Status(frame), "Starting Tembrix!");
    ASSERT_TRUE(frame->GetIcon().IsOk());
    EXPECT_EQ(frame->GetIcon().GetWidth(), 32);
    for (int i = 0; i < kSampleButtons; ++i) {
        wxButton* button = frame->GetSampleButton(i);
        // Button ids are the sample numbers, starting at 1; the check that no window has id
        // kSampleButtons + 1 relies on this.
        EXPECT_EQ(button->GetId(), i + 1);
        EXPECT_EQ(button->GetLabel(), NotAvailable(i + 1));
        EXPECT_FALSE(button->IsEnabled());
    }
    // dynamic_cast gives null when the buttons sit in some other kind of sizer, and the ASSERT
    // then stops before the null is used.
    auto* grid = dynamic_cast<wxGridSizer*>(frame->GetSampleButton(0)->GetContainingSizer());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCols(), 6);
    // The 135 buttons, six to a row, need 23 rows: 22 full rows hold 132 and the last holds 3.
    EXPECT_EQ(grid->GetEffectiveRowsCount(), 23);

    wxNotebook* pages = frame->GetNotebook();
    ASSERT_EQ(pages->GetPageCount(), 2u);
    EXPECT_EQ(pages->GetPageText(0), "Play");
    EXPECT_EQ(pages->GetPageText(1), "Edit");
    EXPECT_EQ(pages->GetSelection(), 0);

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Edit");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Help");
    // With no voice, only Close and Save as are off. Change language ID stays on because it can
    // ask for a voice file itself.
    const struct { int id; const char* label; bool enabled; } items[] = {
        {ID_OPEN, "&Open", true},         {ID_CLOSE, "&Close", false},
        {ID_SAVE_AS, "&Save as...", false}, {ID_EXIT, "E&xit", true},
        {ID_CHANGE_LANGID, "&Change language ID", true}, {ID_ABOUT, "&About...", true},
    };
    for (const auto& item : items) {
        EXPECT_EQ(bar->GetLabel(item.id), item.label);
        EXPECT_EQ(bar->IsEnabled(item.id), item.enabled) << item.label;
    }
    EXPECT_EQ(frame->GetFilterChoice()->GetCount(), 0u);
    EXPECT_EQ(frame->GetSampleList()->GetItemCount(), 0);
    // A minimum size equal to the first size keeps the window from being shrunk below its first
    // layout.
    EXPECT_EQ(frame->GetMinSize(), frame->GetSize());
}

TEST_F(MainWindow, LoadingAnIdentifiedSetShowsItsVoice) {
    // The {5} argument leaves sample 5 without its file, as the button checks below expect.
    const std::string base = gui::MakeSampleSet(tmp, gui::GermanVoice(), "German", {5});
    EXPECT_TRUE(frame->LoadSampleSet(base));

    const language_t& de = Lang("de");
    EXPECT_EQ(frame->GetDocument().Language(), &de);
    EXPECT_EQ(ShownSampleBase(frame), base);
    EXPECT_EQ(frame->GetTitle(), "Tembrix - sample - Deutsch");
    for (int i = 0; i < kSampleButtons; ++i) {
        wxButton* button = frame->GetSampleButton(i);
        // The German voice has 110 samples, so buttons 111 to 135 keep the not-available label and
        // stay disabled.
        if (i < 110) {
            EXPECT_EQ(button->GetLabel(), wxString::Format("%03d - ", i + 1) + de.SampleText(i));
            // Only the sample whose file is missing, number 5 at index 4, gets a disabled button.
            EXPECT_EQ(button->IsEnabled(), i + 1 != 5) << "button " << i + 1;
        } else {
            EXPECT_EQ(button->GetLabel(), NotAvailable(i + 1));
            EXPECT_FALSE(button->IsEnabled());
        }
    }
    EXPECT_EQ(frame->GetSampleButton(0)->GetLabel(), "001 - abbieden");

    SampleList* samples = frame->GetSampleList();
    ASSERT_EQ(samples->GetItemCount(), 110);
    EXPECT_EQ(samples->GetItemText(0), "(001) abbieden");
    EXPECT_EQ(samples->GetItemText(4), "(005) achtzehn");  // listed although its file is missing
    EXPECT_EQ(frame->GetVPMSentences()->GetItemCount(), 194);
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_CLOSE));
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_SAVE_AS));
}

TEST_F(MainWindow, TitleNamesTheLangIdMatchWhenItDiffers) {
    fixtures::Voice voice = gui::GermanVoice();
    voice.langId = 14;  // English (British); the last entry with 14 is English (British 2)
    ASSERT_TRUE(frame->LoadSampleSet(gui::MakeSampleSet(tmp, voice)));
    EXPECT_EQ(frame->GetTitle(), "Tembrix - sample - Deutsch - Lang ID: English (British 2)");
}

// A known set is loaded first, so the check shows that a failed load empties views that were full,
// not just views that were never filled.
TEST_F(MainWindow, UnidentifiedSetEmptiesEveryView) {
    const std::string known = gui::MakeSampleSet(tmp, gui::GermanVoice(), "German");
    ASSERT_TRUE(frame->LoadSampleSet(known));
    fixtures::Voice stranger = gui::GermanVoice();
    stranger.tatoo = 1;
    const std::string unknown = gui::MakeSampleSet(tmp, stranger, "Stranger");

    EXPECT_FALSE(frame->LoadSampleSet(unknown));
    ExpectNoVoiceShown();
    // The description file is still written beside the set, although the set is not opened.
    EXPECT_TRUE(fixtures::exists(unknown + "_langdesc.ini"));
    EXPECT_EQ(frame->GetDocument().Set(), nullptr);  // a voice the catalogue does not know is not opened
}

TEST_F(MainWindow, CloseReturnsToNoVoice) {
    const std::string base = gui::MakeSampleSet(tmp, gui::GermanVoice());
    ASSERT_TRUE(frame->LoadSampleSet(base));
    Menu(ID_CLOSE);
    ExpectNoVoiceShown();
    // A disabled item is not dispatched through the menu, so a second Close does nothing.
    Menu(ID_CLOSE);  // disabled now: nothing happens
    EXPECT_EQ(frame->GetTitle(), "Tembrix");
}

// Close loads the empty sample set: it names no file, so nothing is read from the
// current folder (a "_000.bin" there) and nothing written into it.
TEST_F(MainWindow, CloseReadsAndWritesNothingInTheCurrentFolder) {
    const std::string base = gui::MakeSampleSet(tmp, gui::GermanVoice());
    fixtures::Voice stranger = gui::GermanVoice();
    stranger.tatoo = 1;
    std::filesystem::create_directories(tmp / "cwd");
    // The working folder is saved here and restored after the loop, so later tests do not run
    // inside tmp / "cwd".
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(tmp / "cwd");
    // The loop runs once with a known header image and once with an unknown one. With the German
    // image, reading "_000.bin" would find a voice, so a false result means the file was not read.
    for (const fixtures::Voice& v : {gui::GermanVoice(), stranger}) {
        fixtures::write_file(tmp / "cwd/_000.bin", v.image());
        ASSERT_TRUE(frame->LoadSampleSet(base));
        Menu(ID_CLOSE);
        EXPECT_EQ(frame->GetTitle(), "Tembrix");
        EXPECT_EQ(frame->GetDocument().Language(), nullptr);
        EXPECT_FALSE(frame->LoadSampleSet(""));
    }
    std::filesystem::current_path(cwd);
    ExpectNoVoiceShown();
    EXPECT_FALSE(fixtures::exists(tmp / "cwd/_langdesc.ini"));
}

TEST_F(MainWindow, SamplesBeyondTheButtonsGetNone) {
    fixtures::Voice big;
    big.tatoo = kBigTatoo;
    big.headerSize = kBigHeaderSize;
    // Each sample is four bytes all equal to its own number, so each one differs from the rest.
    for (int k = 1; k <= kBigSampleCount; ++k) big.samples.push_back(fixtures::Bytes(4, uint8_t(k)));
    ASSERT_TRUE(frame->LoadSampleSet(gui::MakeSampleSet(tmp, big, "Big")));

    EXPECT_EQ(frame->GetSampleButton(0)->GetLabel(), "001 - big 1");
    // GetLabelText drops the mnemonic markup, so the "&" in this sample's text compares as it is
    // shown.
    EXPECT_EQ(frame->GetSampleButton(6)->GetLabelText(), "007 - rock & roll");
    EXPECT_EQ(frame->GetSampleButton(kSampleButtons - 1)->GetLabel(), "135 - big 135");
    EXPECT_TRUE(frame->GetSampleButton(kSampleButtons - 1)->IsEnabled());
    // The samples go on past the last button, but no further button is made; the sample list below
    // still holds all of them.
    EXPECT_EQ(frame->FindWindow(kSampleButtons + 1), nullptr);
    EXPECT_EQ(frame->GetSampleList()->GetItemCount(), kBigSampleCount);
    EXPECT_EQ(frame->GetSampleList()->GetItemText(139), "(140) big 140");
}

TEST_F(MainWindow, OpenChoosesByTheFileNameEnding) {
    const std::string loaded = gui::MakeSampleSet(tmp, gui::GermanVoice(), "Loaded");
    const std::string other = gui::MakeSampleSet(tmp, gui::GermanVoice(), "Other");
    const struct { std::string file; std::string base; } cases[] = {
        {other + "_012.WAV", other},      // an extracted sample file, any letter case
        {other + "_000.bin", other},      // the header image
        {tmp / "Other/foo_07.wav", loaded},  // not "_" and three digits: nothing
        {tmp / "notes.txt", loaded},        // neither voice nor extracted file: nothing
        {"", loaded},                       // cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The Loaded set is loaded again before each case, so a case that switches to Other does
        // not carry into the next.
        ASSERT_TRUE(frame->LoadSampleSet(loaded));
        dialogs.files.push_back(c.file);
        Menu(ID_OPEN);
        EXPECT_EQ(ShownSampleBase(frame), c.base);
        // In no case does Open end with no voice: cancelled or unrecognised picks keep the set
        // that was loaded.
        EXPECT_NE(frame->GetDocument().Language(), nullptr);
    }
    // Only the first question is checked; every case asks through the same Open command.
    EXPECT_EQ(dialogs.asked.front(), wxString("file: ") + kOpenTitle);
}

TEST_F(MainWindow, OpenImportsAVoiceFileInAnyLetterCase) {
    fixtures::write_file(tmp / "VOICE.VPM", gui::GermanVoice().build());
    dialogs.files.push_back(tmp / "VOICE.VPM");
    Menu(ID_OPEN);

    const wxString base = tmp / "VOICE/sample";
    EXPECT_EQ(ShownSampleBase(frame), base);
    // Sample 110 is the last of the German voice, so its file shows that the whole voice was
    // extracted into the VOICE folder.
    EXPECT_TRUE(fixtures::exists(tmp / "VOICE/sample_110.wav"));
    EXPECT_EQ(Status(frame), "Importing VPM file... Done");
    EXPECT_EQ(frame->GetTitle(), "Tembrix - sample - Deutsch");
    EXPECT_TRUE(frame->GetSampleButton(109)->IsEnabled());
    // The window must not stay frozen after an import, or it would stop redrawing.
    EXPECT_FALSE(frame->IsFrozen());
}

// A failed import says so in the status line and leaves the loaded set, and the
// sample base path naming it, as they were.
TEST_F(MainWindow, FailedImportKeepsTheLoadedSet) {
    const std::string loaded = gui::MakeSampleSet(tmp, gui::GermanVoice(), "Loaded");
    fixtures::write_file(tmp / "blocked.vpm", gui::GermanVoice().build());
    // A plain file under the name the work folder would take makes creating that folder fail.
    fixtures::write_text(tmp / "blocked", "a plain file where the work folder belongs");
    // Forty 0xFF bytes are refused as a voice file before any work folder is made, which the final
    // check confirms.
    fixtures::write_file(tmp / "broken.vpm", fixtures::Bytes(40, 0xFF));
    const struct { std::string file; const char* status; } cases[] = {
        {tmp / "missing.vpm", "Importing VPM file... Failed (cannot open file for reading)"},
        {tmp / "blocked.vpm", "Importing VPM file... Failed (cannot open file for writing)"},
        {tmp / "broken.vpm",
         "Importing VPM file... Failed (not a voice file: header size 0xFFFF is out of range (read as -1))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(frame->LoadSampleSet(loaded));
        // The status line is cleared so that each case is judged only on the text it writes
        // itself.
        frame->SetStatusText("", 0);
        dialogs.files.push_back(c.file);
        Menu(ID_OPEN);
        EXPECT_EQ(Status(frame), c.status);
        EXPECT_EQ(ShownSampleBase(frame), loaded);
        EXPECT_EQ(frame->GetDocument().Language(), &Lang("de"));
        EXPECT_EQ(frame->GetTitle(), "Tembrix - sample - Deutsch");
        EXPECT_FALSE(frame->IsFrozen());
    }
    EXPECT_FALSE(fixtures::exists(tmp / "broken"));  // refused before anything was written
}

TEST_F(MainWindow, AboutNamesTheProgramAndOneNoticeLine) {
    dialogs.answers.push_back(wxOK);
    Menu(ID_ABOUT);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    const wxString asked = dialogs.asked[0];
    // The fake dialog records "message: caption: text". The text's first line is the program name,
    // and one notice line follows it.
    ASSERT_TRUE(asked.StartsWith("message: About Tembrix: Tembrix\n"));
    const wxString notice = asked.AfterFirst('\n');
    EXPECT_FALSE(notice.empty());
    EXPECT_FALSE(notice.Contains("\n"));
}

TEST_F(MainWindow, ExitClosesWithoutAQuestion) {
    Menu(ID_EXIT);
    // The frame is destroyed later rather than at once, so WaitFor polls until it has left the
    // top-level list. Then the pointer is cleared, as the window is already gone.
    EXPECT_TRUE(WaitFor([this] { return wxTopLevelWindows.Find(frame) == nullptr; }));
    frame = nullptr;
}

// The real dialogs, answered through wxTEST_DIALOG: the toolkit is called with
// the window's exact arguments.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    // Only pointers are stored; the caller's variables must outlive the wxTEST_DIALOG call that
    // fills them.
    explicit ExpectMessage(wxString* message, wxString* caption, long* style)
        : m_message(message), m_caption(caption), m_style(style) {}

protected:
    // Copies what the dialog was built with, then answers wxID_OK as a user pressing OK would.
    int OnInvoked(wxMessageDialog* dlg) const override {
        *m_message = dlg->GetMessage();
        *m_caption = dlg->GetCaption();
        *m_style = dlg->GetMessageDialogStyle();
        return wxID_OK;
    }
    wxString* m_message;
    wxString* m_caption;
    long* m_style;
};

TEST_F(RealDialogs, AboutBoxIsAnInformationMessage) {
    wxString message, caption;
    long style = 0;
    wxTEST_DIALOG(frame->ProcessCommand(ID_ABOUT), ExpectMessage(&message, &caption, &style));
    EXPECT_EQ(caption, "About Tembrix");
    EXPECT_TRUE(message.StartsWith("Tembrix\n"));
    // Style flags are tested bit by bit, so other flags the dialog may carry do not fail the test.
    EXPECT_TRUE(style & wxOK);
    EXPECT_TRUE(style & wxICON_INFORMATION);
}

TEST_F(RealDialogs, OpenAsksTheFileSelectorForAVoiceOrExtractedFile) {
    const std::string base = gui::MakeSampleSet(tmp, gui::GermanVoice());
    FileAsked asked;
    // The answer is the header image, whose "_000.bin" ending makes Open load the set; the Deutsch
    // title then shows it was loaded.
    wxTEST_DIALOG(frame->ProcessCommand(ID_OPEN), ExpectFile(base + "_000.bin", &asked));
    EXPECT_EQ(asked.message, kOpenTitle);
    // The first filter offers voice files and header images together; the Wave filter also matches
    // *.bin, so header images can be picked there as well.
    EXPECT_EQ(asked.wildcard,
              "All (*.vpm, *.bin)|*.vpm;*.bin|Voice files (*.vpm)|*.vpm|Wave files (*.wav)|*.wav;*.bin");
    EXPECT_EQ(frame->GetTitle(), "Tembrix - sample - Deutsch");
}

}  // namespace
