// The typical use of the editor from start to Exit, as a user goes through it:
// real mouse and keyboard input, the real file dialogs and language chooser.
#include <cstdlib>
#include <wx/fileconf.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "gui_fixtures.h"
#include "real_input_support.h"
#include "gui/user_sentence_list.h"
#include "gui/vpm_sentence_list.h"
#include "gui/sample_list.h"
#include "gui/startup.h"
#include "support/audio_files.h"
#include "support/capture_input.h"
#include "gui/record_dialog.h"
#include "gui/waveform_view.h"
#include "wx_dialog_expectations.h"

namespace {

// A German voice whose samples are short tones, so that each can be heard.
fixtures::Voice AudibleGermanVoice() {
    fixtures::Voice v = gui::GermanVoice();
    for (size_t n = 1; n <= v.samples.size(); ++n) v.samples[n - 1] = gui::WavTone(0.05, 200.0 + 20.0 * double(n));
    return v;
}

// A first run of the program: a fresh user data folder, the real dialogs.
class EndToEnd : public testing::Test {
protected:
    void SetUp() override {
        m_oldXdg = std::getenv("XDG_CONFIG_HOME");
        setenv("XDG_CONFIG_HOME", (tmp / "xdg").c_str(), 1);
        frame = start_up(catalogue, dialogs, config);
        ASSERT_NE(frame, nullptr);
        frame->Move(0, 0);
        frame->Show();
        frame->Raise();
        ASSERT_TRUE(WaitFor([this] { return frame->IsShownOnScreen(); }));
        Settle();
    }
    void TearDown() override {
        if (frame) DestroyNow(frame);
        config.reset();
        setenv("XDG_CONFIG_HOME", m_oldXdg.c_str(), 1);
    }

    // A menu item chosen by keyboard, by the underlined letters of menu and item:
    // the item's key once the menu has opened.
    void MenuKeys(char menu, char item) { ASSERT_TRUE(ChooseMenuItem(sim, frame, menu, item)) << "the menu did not open"; }
    void ClickAt(const wxPoint& at) {
        sim.MouseMove(at);
        Settle();
        sim.MouseClick();
    }
    void DoubleClickAt(const wxPoint& at) {
        sim.MouseMove(at);
        Settle();
        sim.MouseDblClick();
    }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }
    int IndexOf(const char* key) const {
        for (size_t i = 0; i < catalogue.size(); ++i)
            if (catalogue.at(i)->key == key) return int(i);
        ADD_FAILURE() << "no language " << key;
        return -1;
    }

    fixtures::TempDir tmp;
    ScopedStateHome stateHome;
    WxDialogService dialogs;
    language_list_t catalogue;
    std::unique_ptr<wxFileConfig> config;
    Tembrix* frame = nullptr;
    wxUIActionSimulator sim;

private:
    std::string m_oldXdg;
};

TEST_F(EndToEnd, OpenListenBuildASentenceSaveChangeTheLanguageIdAndExit) {
    const fixtures::Voice voice = AudibleGermanVoice();
    const std::string source = tmp / "German.vpm";
    fixtures::write_file(source, voice.build());
    const std::string base = tmp / "German/sample";
    gui::DiskAudio audio(tmp);

    // Open: the voice file is split into its work folder and named in the title.
    wxTEST_DIALOG((MenuKeys('f', 'o'), RunUntil([&] { return frame->GetDocument().Language() != nullptr; })),
                  ExpectFile(source));
    ASSERT_EQ(frame->GetTitle(), "Tembrix - sample - Deutsch");
    EXPECT_EQ(Status(), "Importing VPM file... Done");
    ASSERT_TRUE(fixtures::exists(base + "_110.wav"));

    // Listen: a sample button of the Play page.
    const std::vector<int16_t> four = gui::Decoded(gui::SampleFile(base, 4));
    ClickAt(Centre(frame->GetSampleButton(3)));
    EXPECT_TRUE(RunUntil([&] { return audio.Holds(four); }));

    // The Edit page: two samples make a sentence, which is added and played.
    ClickAt(TabPosition(frame->GetNotebook(), 1));
    ASSERT_TRUE(RunUntil([&] { return frame->GetSampleList()->IsShownOnScreen(); }));
    Settle();
    DoubleClickAt(RowCentre(frame->GetSampleList(), 2));
    ASSERT_TRUE(RunUntil([&] { return frame->GetSentenceText()->GetValue() == " 003"; }));
    DoubleClickAt(RowCentre(frame->GetSampleList(), 16));
    ASSERT_TRUE(RunUntil([&] { return frame->GetSentenceText()->GetValue() == " 003 017"; }))
        << frame->GetSentenceText()->GetValue();
    UserSentenceList* user = frame->GetUserSentences();
    ClickAt(Centre(frame->FindWindow(ID_ADD_SENTENCE)));
    ASSERT_TRUE(RunUntil([&] { return user->GetItemCount() == 1; }));
    EXPECT_EQ(frame->GetSentenceText()->GetValue(), "");
    const language_t* de = frame->GetDocument().Language();
    EXPECT_EQ(user->GetItemText(0), "#001: (003) " + de->SampleText(2) + " (017) " + de->SampleText(16));
    const std::vector<int16_t> sentence =
        gui::Joined(gui::Decoded(gui::SampleFile(base, 3)), gui::Decoded(gui::SampleFile(base, 17)));
    DoubleClickAt(RowCentre(user, 0));
    EXPECT_TRUE(RunUntil([&] { return audio.Holds(sentence); }));

    // The filter: the voice file's sentences that use sample 001 (only the first).
    const int shown = ViewableWindows();
    ClickAt(Centre(frame->GetFilterChoice()));
    ASSERT_TRUE(RunUntil([&] { return ViewableWindows() > shown; })) << "the list did not open";
    Settle();
    sim.Char(WXK_DOWN);
    Settle();
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return frame->GetFilterChoice()->GetSelection() == 1; }));
    EXPECT_EQ(frame->GetFilterChoice()->GetStringSelection(), "001: " + de->SampleText(0));
    EXPECT_TRUE(RunUntil([&] { return frame->GetVPMSentences()->GetItemCount() == 1; }));

    // Save as, to a new file: nothing changed, so the very bytes that were opened.
    const std::string copy = tmp / "Copy.vpm";
    wxTEST_DIALOG((MenuKeys('f', 's'), RunUntil([&] { return fixtures::exists(copy); })), ExpectFile(copy));
    EXPECT_EQ(Status(), "Exporting VPM file... Done!");
    EXPECT_EQ(fixtures::read_file(copy), fixtures::read_file(source));

    // A recording of the user's own in place of sample 3 goes into the next Save as.
    fixtures::Voice replaced = voice;
    replaced.samples[2] = gui::WavTone(0.3, 880);
    fixtures::write_file(gui::SampleFile(base, 3), replaced.samples[2]);
    const std::string mine = tmp / "Mine.vpm";
    wxTEST_DIALOG((MenuKeys('f', 's'), RunUntil([&] { return fixtures::exists(mine); })), ExpectFile(mine));
    EXPECT_EQ(fixtures::read_file(mine), replaced.build());

    // Change language ID of the loaded voice: its header image, then the title.
    const int english = IndexOf("en_gb");
    wxTEST_DIALOG((MenuKeys('e', 'c'), RunUntil([&] { return Status().StartsWith("Language ID set"); })),
                  ExpectChoice(english));
    EXPECT_EQ(Status(), "Language ID set to English (British)");
    EXPECT_EQ(frame->GetTitle(), "Tembrix - sample - Deutsch - Lang ID: English (British 2)");
    EXPECT_EQ(fixtures::read_file(base + "_000.bin").at(18), catalogue.at(size_t(english))->LangId);
    EXPECT_EQ(fixtures::read_file(source), voice.build());  // the voice file itself is left alone

    // Close, then Exit: config.ini keeps the sentence.
    MenuKeys('f', 'c');
    ASSERT_TRUE(RunUntil([&] { return frame->GetTitle() == "Tembrix"; }));
    MenuKeys('f', 'x');
    ASSERT_TRUE(RunUntil([&] { return wxTopLevelWindows.Find(frame) == nullptr; }));
    frame = nullptr;
    const std::string ini = fixtures::read_text(tmp / "xdg/Tembrix/config.ini");
    EXPECT_NE(ini.find("[Languages/de]\nUserSentenceCount=1\nUserSentence_001=003 017\n"), std::string::npos)
        << ini;
}

// A recording of the user's own in place of a sample, through the Play button's
// context menu and the real file chooser, heard at the next click.
TEST_F(EndToEnd, ReplaceASampleFromItsContextMenuAndHearTheNewTake) {
    const std::string source = tmp / "German.vpm";
    fixtures::write_file(source, AudibleGermanVoice().build());
    wxTEST_DIALOG((MenuKeys('f', 'o'), RunUntil([&] { return frame->GetDocument().Language() != nullptr; })),
                  ExpectFile(source));
    const std::string base = tmp / "German/sample";
    const fixtures::Bytes old = fixtures::read_file(gui::SampleFile(base, 4));
    const std::string flac = tmp / "take.flac";
    ASSERT_TRUE(audio_files::write(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2,
                                   audio_files::tone(44100, 2, 0.5, 880, 0.5, 0.1, 0.1)));

    // Right-click, "Replace..." (the second item) by keyboard, then the chooser. The
    // menu runs a loop of its own until an item is chosen, so a timer types the keys
    // once the menu has opened.
    const wxPoint button = Centre(frame->GetSampleButton(3));
    sim.MouseMove(button);
    Settle();
    const int shown = ViewableWindows();
    int typed = 0;
    wxTimer keys;
    keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (ViewableWindows() <= shown) return;
        const int key = typed < 2 ? WXK_DOWN : WXK_RETURN;
        if (++typed == 3) keys.Stop();
        sim.Char(key);
    });
    keys.Start(10);
    wxTEST_DIALOG((sim.MouseClick(wxMOUSE_BTN_RIGHT),
                   RunUntil([&] { return Status().StartsWith("Sample 004 replaced"); }, 20000)),
                  ExpectFile(flac));
    keys.Stop();
    ASSERT_TRUE(Status().StartsWith("Sample 004 replaced (")) << Status();
    ASSERT_NE(fixtures::read_file(gui::SampleFile(base, 4)), old);
    EXPECT_EQ(frame->GetSampleButton(3)->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);

    // A left click plays the new take.
    gui::DiskAudio audio(tmp);
    ClickAt(button);
    EXPECT_TRUE(RunUntil([&] { return audio.Holds(gui::Decoded(gui::SampleFile(base, 4))); }));
}

// A voice made over two sittings: open it, replace a sample, record another through
// the microphone, quit; start again and come back through Open recent, and every
// change is still there and marked.
TEST_F(EndToEnd, ComingBackThroughOpenRecentKeepsEveryChangeAndItsMark) {
    const std::string source = tmp / "German.vpm";
    fixtures::write_file(source, AudibleGermanVoice().build());
    const std::string base = tmp / "German/sample";
    const std::string flac = tmp / "take.flac";
    ASSERT_TRUE(audio_files::write(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2,
                                   audio_files::tone(44100, 2, 0.5, 880, 0.5, 0.1, 0.1)));
    const std::string microphone = tmp / "microphone.raw";
    capture_input::write(microphone, capture_input::joined({capture_input::silence(0.25),
                                                            capture_input::tone(0.5, 440, 0.5),
                                                            capture_input::silence(0.25)}));
    capture_input::use(microphone, true);
    auto keys = [&](int key, int modifiers) {
        sim.MouseMove(Centre(frame->GetStatusBar()));  // the keyboard goes where the pointer is
        Settle();
        sim.Char(key, modifiers);
    };

    // First sitting. Ctrl+O, the real chooser.
    wxTEST_DIALOG((keys('o', wxMOD_CONTROL), RunUntil([&] { return frame->GetDocument().Language() != nullptr; })),
                  ExpectFile(source));
    // Sample 4: its button, then Ctrl+R and the chooser.
    ClickAt(Centre(frame->GetSampleButton(3)));
    ASSERT_TRUE(RunUntil([&] { return frame->GetCurrentSample() == 4; }));
    wxTEST_DIALOG((keys('r', wxMOD_CONTROL), RunUntil([&] { return Status().StartsWith("Sample 004 replaced"); }, 8000)),
                  ExpectFile(flac));
    const fixtures::Bytes replaced = fixtures::read_file(gui::SampleFile(base, 4));
    // Sample 7 from the microphone: its button, Ctrl+Shift+R, the space bar twice, Keep.
    ClickAt(Centre(frame->GetSampleButton(6)));
    ASSERT_TRUE(RunUntil([&] { return frame->GetCurrentSample() == 7; }));
    keys('r', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(RunUntil([&] { return frame->GetRecordDialog() != nullptr; }));
    RecordDialog* dialog = frame->GetRecordDialog();
    dialog->Move(0, 0);
    dialog->Raise();
    ASSERT_TRUE(RunUntil([dialog] { return dialog->IsShownOnScreen(); }));
    Settle();
    ASSERT_EQ(dialog->GetSession().Current(), 7);
    sim.MouseMove(Centre(dialog->GetWaveform()));
    Settle();
    sim.Char(WXK_SPACE);
    ASSERT_TRUE(RunUntil([dialog] { return dialog->GetTakeSeconds() >= 1.0; }, 10000)) << dialog->GetStatus();
    sim.Char(WXK_SPACE);
    ASSERT_TRUE(RunUntil([dialog] { return !dialog->IsRecording() && dialog->HasTake(); })) << dialog->GetStatus();
    sim.MouseMove(Centre(dialog->FindWindow(RecordDialog::ID_KEEP)));
    Settle();
    sim.MouseClick();
    ASSERT_TRUE(RunUntil([&] { return frame->GetDocument().IsSampleChanged(7); })) << dialog->GetStatus();
    const fixtures::Bytes recorded = fixtures::read_file(gui::SampleFile(base, 7));
    // The recording window's Close, then Ctrl+Q in the main window: the program ends.
    ClickAt(Centre(dialog->FindWindow(wxID_CLOSE)));
    ASSERT_TRUE(RunUntil([&] { return frame->GetRecordDialog() == nullptr; }));
    Settle();
    Tembrix* first = frame;
    keys('q', wxMOD_CONTROL);
    ASSERT_TRUE(RunUntil([first] { return wxTopLevelWindows.Find(first) == nullptr; }));
    frame = nullptr;
    config.reset();

    // Second sitting, the next day: File > Open recent > 1.
    language_list_t again;
    frame = start_up(again, dialogs, config);
    ASSERT_NE(frame, nullptr);
    frame->Move(0, 0);
    frame->Show();
    ASSERT_TRUE(RunUntil([this] { return frame->IsShownOnScreen(); }));
    Settle();
    ASSERT_EQ(frame->GetRecentFiles().GetCount(), 1u);
    EXPECT_EQ(frame->GetRecentFiles().GetHistoryFile(0), wxString(source));
    // File, then Open recent: each opens a menu window of its own on the X server.
    sim.MouseMove(Centre(frame->GetStatusBar()));
    Settle();
    int shown = ViewableWindows();
    sim.Char('f', wxMOD_ALT);
    ASSERT_TRUE(RunUntil([&] { return ViewableWindows() > shown; })) << "the File menu did not open";
    Settle();
    shown = ViewableWindows();
    sim.Char('r');
    ASSERT_TRUE(RunUntil([&] { return ViewableWindows() > shown; })) << "Open recent did not open";
    Settle();
    sim.Char('1');
    ASSERT_TRUE(RunUntil([&] { return frame->GetDocument().Language() != nullptr; })) << Status();

    EXPECT_EQ(fixtures::read_file(gui::SampleFile(base, 4)), replaced);
    EXPECT_EQ(fixtures::read_file(gui::SampleFile(base, 7)), recorded);
    EXPECT_EQ(Status(), "Opened the work folder of German.vpm as you left it: samples 004 and 007 differ from the "
                        "voice file");
    for (int n : {4, 7}) {
        EXPECT_TRUE(frame->GetDocument().IsSampleChanged(n)) << n;
        EXPECT_EQ(frame->GetSampleButton(n - 1)->GetFont().GetWeight(), wxFONTWEIGHT_BOLD) << n;
    }
    EXPECT_FALSE(frame->GetDocument().IsSampleChanged(5));
    unsetenv("SDL_DISKAUDIOFILEIN");
    unsetenv("SDL_DISKAUDIODELAY");
}

}  // namespace
