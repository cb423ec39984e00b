// Replacing, reverting and undoing samples in the window, by menu, context menu and
// drag and drop, and the check table: events sent straight to the controls.
#include <sys/stat.h>

#include <cstdlib>
#include <limits>

#include <wx/checkbox.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/translation.h>

#include <new>
#include <stdexcept>

#include "convert/wav_format.h"
#include "gui/check_window.h"
#include "gui/command_failure.h"
#include "gui/sample_list.h"
#include "gui/vpm_sentence_list.h"
#include "i18n/translations.h"
#include "gui_fixtures.h"
#include "support/audio_files.h"
#include "support/voice_folder.h"
#include "wx_test_support.h"

namespace {

using fixtures::Bytes;

// A German voice of 0.3 s tones, imported: German.vpm beside its work folder.
class SampleEdits : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        voice = gui::GermanVoice();
        for (size_t n = 1; n <= voice.samples.size(); ++n)
            voice.samples[n - 1] = gui::WavTone(0.3, 200.0 + 20.0 * double(n));
        base = voice_folder::make(tmp, voice, "German");
        ASSERT_TRUE(frame->LoadSampleSet(base));
    }

    // A 44.1 kHz stereo recording with silence around it, in any container libsndfile writes.
    std::string Recording(const std::string& name, double hz, int format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16) {
        const std::string path = tmp / name;
        EXPECT_TRUE(audio_files::write(path, format, 44100, 2, audio_files::tone(44100, 2, 0.8, hz, 0.5, 0.2, 0.2)));
        return path;
    }
    Bytes Sample(int n) const { return fixtures::read_file(gui::SampleFile(base, n)); }
    const Bytes& Original(int n) const { return voice.samples[size_t(n - 1)]; }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }
    bool Enabled(int id) const { return frame->GetMenuBar()->IsEnabled(id); }
    static bool Bold(wxButton* b) { return b->GetFont().GetWeight() >= wxFONTWEIGHT_BOLD; }
    // Bold on the Play page and in the sample list alike.
    bool ShownChanged(int n) const {
        const bool button = Bold(frame->GetSampleButton(n - 1)), row = frame->GetSampleList()->IsShownChanged(n - 1);
        EXPECT_EQ(button, row) << "sample " << n;
        return button && row;
    }
    // The format the converted sample was written in.
    WavFormat FormatOf(int n) const {
        WavFormat f;
        EXPECT_TRUE(read_wav_format(gui::SampleFile(base, n), f));
        return f;
    }
    void RightClickButton(int n) {
        wxButton* button = frame->GetSampleButton(n - 1);
        wxContextMenuEvent event(wxEVT_CONTEXT_MENU, button->GetId(), wxGetMousePosition());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    void RightClickRow(long row) {
        SampleList* list = frame->GetSampleList();
        wxListEvent event(wxEVT_LIST_ITEM_RIGHT_CLICK, list->GetId());
        event.SetEventObject(list);
        event.m_itemIndex = row;
        list->GetEventHandler()->ProcessEvent(event);
    }
    void Drop(wxWindow* on, const std::vector<std::string>& paths, wxPoint at = wxPoint(10, 10)) {
        wxArrayString files;
        for (const std::string& p : paths) files.Add(p);
        auto* target = dynamic_cast<wxFileDropTarget*>(on->GetDropTarget());
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->OnDropFiles(at.x, at.y, files));
        PumpEvents();  // the drop is handled once the drag has ended
    }
    // A drop on the Play page where button n (from 1) is.
    void DropOnButton(int n, const std::vector<std::string>& paths) {
        wxButton* button = frame->GetSampleButton(n - 1);
        // The frame is never shown here, so the page is laid out by hand.
        button->GetParent()->SetSize(button->GetParent()->GetBestSize());
        button->GetParent()->Layout();
        const wxRect r = button->GetRect();
        Drop(button->GetParent(), paths, wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    }

    // Sample 5 replaced by hand with a 44.1 kHz stereo file, sample 8 gone; then Edit >
    // Check voice. The check window.
    CheckWindow* CheckAForeignAndAMissingSample() {
        const std::string foreign = Recording("foreign.wav", 500, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        std::filesystem::copy_file(foreign, gui::SampleFile(base, 5),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(gui::SampleFile(base, 8));
        EXPECT_TRUE(frame->LoadSampleSet(base));
        Menu(ID_CHECK_VOICE);
        return frame->GetCheckWindow();
    }

    fixtures::Voice voice;
    std::string base;
};

TEST_F(SampleEdits, ContextMenuOfAPlayButtonReplacesThatSampleInTheVoicesFormat) {
    const std::string flac = Recording("take.flac", 880);
    dialogs.menuChoices = {ID_REPLACE_SAMPLE};
    dialogs.files = {flac};
    RightClickButton(4);

    // Sample 4 is the voice file's own yet: nothing to revert.
    EXPECT_EQ(dialogs.menuItems, (std::vector<wxString>{"Play", "Replace...", "Revert to original (disabled)"}));
    EXPECT_EQ(dialogs.asked.at(1), "file: Replace sample 004 with...");
    for (const char* pattern : {"*.wav", "*.aiff", "*.flac", "*.ogg", "*.opus", "*.mp3"})
        EXPECT_TRUE(dialogs.wildcard.Contains(pattern)) << pattern;

    // The status line's example: "Sample 042 replaced (1.4 s, -0.3 LU)".
    EXPECT_TRUE(Status().Matches("Sample 004 replaced (0.? s, *.? LU)")) << Status();
    EXPECT_NE(Sample(4), Original(4));
    EXPECT_EQ(FormatOf(4), FormatOf(5));  // 16-bit PCM, 22050 Hz, mono like the others
    EXPECT_TRUE(ShownChanged(4));
    EXPECT_FALSE(ShownChanged(5));
    EXPECT_EQ(frame->GetSampleButton(3)->GetLabel(), "004 - " + frame->GetDocument().Language()->SampleText(3));
    EXPECT_TRUE(Enabled(ID_UNDO));
}

TEST_F(SampleEdits, ContextMenuOfASampleRowPlaysAndReverts) {
    ASSERT_TRUE(frame->GetDocument().ReplaceSampleFromFile(7, Recording("take.flac", 660)));
    ASSERT_TRUE(ShownChanged(7));

    dialogs.menuChoices = {ID_REVERT_SAMPLE, ID_PLAY_SAMPLE, wxID_NONE};
    RightClickRow(6);
    EXPECT_EQ(Sample(7), Original(7));
    EXPECT_EQ(Status(), "Sample 007 reverted to the original");
    EXPECT_FALSE(ShownChanged(7));

    gui::DiskAudio audio(tmp);
    RightClickRow(6);
    EXPECT_TRUE(audio.Heard(gui::Decoded(gui::SampleFile(base, 7))));
    RightClickRow(6);  // dismissed: nothing happens
    EXPECT_EQ(Sample(7), Original(7));
}

TEST_F(SampleEdits, EditMenuActsOnTheSelectedRowOnTheEditPageElseOnTheLastButtonUsed) {
    frame->UpdateMenus();
    EXPECT_FALSE(Enabled(ID_REPLACE_SAMPLE));  // no sample chosen yet
    EXPECT_FALSE(Enabled(ID_UNDO));
    EXPECT_TRUE(Enabled(ID_CHECK_VOICE));

    Click(5);
    frame->UpdateMenus();
    ASSERT_TRUE(Enabled(ID_REPLACE_SAMPLE));
    ASSERT_FALSE(Enabled(ID_REVERT_SAMPLE));  // sample 5 is the voice file's own yet
    dialogs.files = {Recording("five.flac", 500)};
    Menu(ID_REPLACE_SAMPLE);
    EXPECT_NE(Sample(5), Original(5));

    frame->GetNotebook()->SetSelection(1);
    frame->GetSampleList()->SetItemState(9, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(frame->GetCurrentSample(), 10);
    dialogs.files = {Recording("ten.wav", 700, SF_FORMAT_WAV | SF_FORMAT_FLOAT)};
    Menu(ID_REPLACE_SAMPLE);
    EXPECT_TRUE(ShownChanged(10));
    Menu(ID_REVERT_SAMPLE);
    EXPECT_EQ(Sample(10), Original(10));
    EXPECT_TRUE(ShownChanged(5));

    // On the Play page the last button counts again, whatever the list's selection.
    frame->GetNotebook()->SetSelection(0);
    EXPECT_EQ(frame->GetCurrentSample(), 5);
    // A file that is no audio changes nothing and says why.
    fixtures::write_text(tmp / "notes.txt", "not audio");
    dialogs.files = {tmp / "notes.txt", ""};
    const Bytes before = Sample(5);
    Menu(ID_REPLACE_SAMPLE);
    EXPECT_EQ(Sample(5), before);
    EXPECT_TRUE(Status().StartsWith("Sample 005 not replaced: " + tmp / "notes.txt" + ":")) << Status();
    Menu(ID_REPLACE_SAMPLE);  // cancelled
    EXPECT_EQ(Sample(5), before);
}

// Recordings and voices are kept apart: each dialog starts where its kind of file was last taken.
TEST_F(SampleEdits, ReplaceStartsInTheFolderLastUsedForAudioAndOpenInTheOneForVoices) {
    std::filesystem::create_directories(tmp / "takes");
    Click(5);
    frame->UpdateMenus();
    dialogs.files = {Recording("takes/five.flac", 500)};
    Menu(ID_REPLACE_SAMPLE);
    EXPECT_EQ(dialogs.folder, "");  // nothing remembered yet
    dialogs.files = {""};
    Menu(ID_OPEN);
    EXPECT_EQ(dialogs.folder, "");  // a sound file tells nothing about voices

    // The next run starts the replace dialog where the last take came from.
    DestroyNow(frame);
    frame = NewFrame(TestCatalogue(), config.get(), ConfigPath(), dialogs);
    ASSERT_TRUE(frame->LoadSampleSet(base));
    Click(5);
    frame->UpdateMenus();
    dialogs.files = {""};
    Menu(ID_REPLACE_SAMPLE);
    EXPECT_EQ(dialogs.folder, tmp / "takes");
}

TEST_F(SampleEdits, UndoTakesBackEveryStepNewestFirstForAsLongAsTheProgramRuns) {
    // Sample 9 starts missing: its replacement enables its button, its Undo takes it away.
    std::filesystem::remove(gui::SampleFile(base, 9));
    ASSERT_TRUE(frame->LoadSampleSet(base));
    EXPECT_FALSE(frame->GetSampleButton(8)->IsEnabled());

    ASSERT_TRUE(frame->GetDocument().ReplaceSampleFromFile(3, Recording("a.flac", 500)));
    const Bytes first = Sample(3);
    ASSERT_TRUE(frame->GetDocument().ReplaceSampleFromFile(3, Recording("b.ogg", 600, SF_FORMAT_OGG | SF_FORMAT_VORBIS)));
    ASSERT_TRUE(frame->GetDocument().ReplaceSampleFromFile(9, Recording("c.flac", 700)));
    EXPECT_TRUE(frame->GetSampleButton(8)->IsEnabled());
    ASSERT_TRUE(frame->GetDocument().RevertSample(3));
    ASSERT_EQ(Sample(3), Original(3));

    // Another set opened in between keeps the history of this one.
    const std::string other = gui::MakeSampleSet(tmp, gui::GermanVoice(), "Other");
    ASSERT_TRUE(frame->LoadSampleSet(other));
    frame->UpdateMenus();
    EXPECT_FALSE(Enabled(ID_UNDO));
    ASSERT_TRUE(frame->LoadSampleSet(base));
    frame->UpdateMenus();
    ASSERT_TRUE(Enabled(ID_UNDO));

    Menu(ID_UNDO);  // the revert
    EXPECT_EQ(Status(), "Undone: Revert sample 003");
    EXPECT_NE(Sample(3), first);
    EXPECT_TRUE(ShownChanged(3));
    Menu(ID_UNDO);  // sample 9's replacement
    EXPECT_FALSE(fixtures::exists(gui::SampleFile(base, 9)));
    EXPECT_FALSE(frame->GetSampleButton(8)->IsEnabled());
    Menu(ID_UNDO);
    EXPECT_EQ(Sample(3), first);
    Menu(ID_UNDO);
    EXPECT_EQ(Sample(3), Original(3));
    EXPECT_FALSE(ShownChanged(3));
    EXPECT_EQ(Status(), "Undone: Replace sample 003");
    EXPECT_FALSE(Enabled(ID_UNDO));
}

// Revert is offered only where a sample differs from the voice file, and refuses
// (changing nothing) an unchanged one.
TEST_F(SampleEdits, RevertOnlyWhereASampleDiffers) {
    Click(2);
    frame->UpdateMenus();
    EXPECT_FALSE(Enabled(ID_REVERT_SAMPLE));
    dialogs.menuChoices = {wxID_NONE};
    RightClickButton(2);
    EXPECT_EQ(dialogs.menuItems.back(), "Revert to original (disabled)");
    EXPECT_FALSE(frame->GetDocument().RevertSample(2));
    EXPECT_EQ(Status(), "Sample 002 not reverted: it is as the voice file holds it");
    EXPECT_FALSE(Enabled(ID_UNDO));

    // Changed by an outside tool since the set was opened: the file as it is counts.
    fixtures::write_file(gui::SampleFile(base, 2), gui::WavTone(0.3, 999));
    ASSERT_TRUE(frame->GetDocument().RevertSample(2));
    EXPECT_EQ(Sample(2), Original(2));
    EXPECT_EQ(Status(), "Sample 002 reverted to the original");
}

TEST_F(SampleEdits, RevertNeedsTheOriginalVoiceFileWithTheSameHeader) {
    fixtures::write_file(gui::SampleFile(base, 2), gui::WavTone(0.3, 999));
    ASSERT_TRUE(frame->LoadSampleSet(base));
    Click(2);
    frame->UpdateMenus();
    EXPECT_TRUE(Enabled(ID_REVERT_SAMPLE));

    // A voice file whose header differs from the header image: its samples may be another voice's.
    Bytes vpm = fixtures::read_file(tmp / "German.vpm");
    vpm[19] ^= 0xFF;
    fixtures::write_file(tmp / "German.vpm", vpm);
    frame->UpdateMenus();
    EXPECT_FALSE(Enabled(ID_REVERT_SAMPLE));
    dialogs.menuChoices = {wxID_NONE};
    RightClickButton(2);
    EXPECT_EQ(dialogs.menuItems.back(), "Revert to original (disabled)");

    std::filesystem::remove(tmp / "German.vpm");
    frame->UpdateMenus();
    EXPECT_FALSE(Enabled(ID_REVERT_SAMPLE));
    // Without it nothing shows as changed either.
    fixtures::write_file(gui::SampleFile(base, 2), gui::WavTone(0.3, 999));
    ASSERT_TRUE(frame->LoadSampleSet(base));
    EXPECT_FALSE(ShownChanged(2));
}

TEST_F(SampleEdits, FilesDroppedOnTheWindowReplaceTheSamplesTheirNamesCarryWithOneSummary) {
    const std::vector<std::string> files = {
        Recording("sample_012.flac", 500), Recording("015 - Links abbiegen.wav", 600, SF_FORMAT_WAV | SF_FORMAT_PCM_24),
        tmp / "notes.txt", Recording("200.flac", 700), Recording("016.wav", 0)};
    fixtures::write_text(tmp / "notes.txt", "x");
    std::filesystem::resize_file(files[4], 44);  // a WAV header and no audio
    dialogs.answers = {wxOK};
    Drop(frame, files);

    EXPECT_TRUE(ShownChanged(12));
    EXPECT_TRUE(ShownChanged(15));
    EXPECT_EQ(Sample(16), Original(16));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    const wxString summary = dialogs.asked[0];
    EXPECT_TRUE(summary.StartsWith("message: Dropped files: 2 samples replaced:\n012 from sample_012.flac ("))
        << summary;
    EXPECT_TRUE(summary.Contains("\n015 from 015 - Links abbiegen.wav (")) << summary;
    EXPECT_TRUE(summary.Contains("\n\n3 files skipped:\nnotes.txt: no sample number in its name\n"
                                 "200.flac: this voice has no sample 200 (it has 1 to 110)\n016.wav: "))
        << summary;
    EXPECT_EQ(Status(), "2 of 5 dropped files replaced samples");

    // One step: one Undo takes back the whole drop.
    Menu(ID_UNDO);
    EXPECT_EQ(Sample(12), Original(12));
    EXPECT_EQ(Sample(15), Original(15));
    EXPECT_FALSE(frame->GetDocument().CanUndo());
}

TEST_F(SampleEdits, ANumberElsewhereInADroppedFilesNameIsNoSampleNumber) {
    const std::vector<std::string> files = {Recording("Kilometer (2).wav", 500, SF_FORMAT_WAV | SF_FORMAT_PCM_16),
                                            Recording("take 12 v2.wav", 600, SF_FORMAT_WAV | SF_FORMAT_PCM_16),
                                            Recording("003 - Kilometer.flac", 700)};
    dialogs.answers = {wxOK};
    Drop(frame, files);
    EXPECT_EQ(Sample(2), Original(2));
    EXPECT_EQ(Sample(12), Original(12));
    EXPECT_TRUE(ShownChanged(3));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(dialogs.asked[0].Contains("\n\n2 files skipped:\nKilometer (2).wav: no sample number in its name\n"
                                          "take 12 v2.wav: no sample number in its name"))
        << dialogs.asked[0];
    EXPECT_EQ(Status(), "1 of 3 dropped files replaced samples");
}

TEST_F(SampleEdits, RevertFindsAVoiceFileWhoseExtensionIsInCapitals) {
    std::filesystem::rename(tmp / "German.vpm", tmp / "German.VPM");
    ASSERT_TRUE(frame->LoadSampleSet(base));
    ASSERT_TRUE(frame->GetDocument().ReplaceSampleFromFile(7, Recording("take.flac", 660)));
    ASSERT_TRUE(ShownChanged(7));
    dialogs.menuChoices = {ID_REVERT_SAMPLE};
    RightClickRow(6);
    EXPECT_EQ(Sample(7), Original(7));
    EXPECT_EQ(Status(), "Sample 007 reverted to the original");
    EXPECT_FALSE(ShownChanged(7));
}

TEST_F(SampleEdits, OneFileDroppedOnAPlayButtonReplacesThatSample) {
    ASSERT_TRUE(frame->GetSampleButton(19)->GetRect().GetWidth() > 0);
    DropOnButton(20, {Recording("my take 3.flac", 500)});
    EXPECT_TRUE(Status().StartsWith("Sample 020 replaced (")) << Status();
    EXPECT_TRUE(ShownChanged(20));
    EXPECT_FALSE(ShownChanged(3));
    EXPECT_FALSE(ShownChanged(19));
    EXPECT_FALSE(ShownChanged(21));

    // A button without a sample takes no drop: the file goes by its name, as on the window.
    ASSERT_FALSE(frame->GetSampleButton(119)->IsEnabled());
    DropOnButton(120, {Recording("003 - my take.flac", 500)});
    EXPECT_TRUE(ShownChanged(3));
}

TEST_F(SampleEdits, AVoiceFileOrAWorkFolderFileDroppedOnTheWindowOpensAsOpenDoes) {
    fixtures::Voice other = gui::GermanVoice();
    other.samples.resize(110, Bytes(20, 1));
    fixtures::write_file(tmp / "Other.vpm", other.build());
    Drop(frame, {tmp / "Other.vpm"});
    EXPECT_EQ(Status(), "Importing VPM file... Done");
    EXPECT_EQ(ShownSampleBase(frame), wxString(tmp / "Other/sample"));

    Drop(frame, {gui::SampleFile(base, 30)});
    EXPECT_EQ(ShownSampleBase(frame), wxString(base));
}

TEST_F(SampleEdits, AReplacedSamplePlaysAtOnceAndSentencesUseTheNewTake) {
    ASSERT_TRUE(frame->GetDocument().ReplaceSampleFromFile(2, Recording("two.flac", 440)));
    const std::vector<int16_t> two = gui::Decoded(gui::SampleFile(base, 2));
    {
        gui::DiskAudio audio(tmp);
        Click(2);
        EXPECT_TRUE(audio.Heard(two));
    }
    {
        gui::DiskAudio audio(tmp);
        frame->GetVPMSentences()->PlaySentence(0);  // slot 0 says 1 2
        EXPECT_TRUE(audio.Heard(gui::Joined(gui::Decoded(gui::SampleFile(base, 1)), two)));
    }
}

// The check table sorts by any column (a second click turns the order round), shows
// only the samples with problems when asked, and the whole problem text.
TEST_F(SampleEdits, CheckTableSortsFiltersAndShowsTheWholeProblemText) {
    CheckWindow* check = CheckAForeignAndAMissingSample();
    ASSERT_NE(check, nullptr);
    wxListCtrl* table = check->GetTable();
    auto clickTitle = [&](int column) {
        wxListEvent event(wxEVT_LIST_COL_CLICK, table->GetId());
        event.SetEventObject(table);
        event.m_col = column;
        table->GetEventHandler()->ProcessEvent(event);
    };

    clickTitle(0);  // already by number: now from the last
    EXPECT_EQ(table->GetItemText(0, 0), "110");
    clickTitle(3);  // by duration: the missing sample has none and comes first, the long take last
    EXPECT_EQ(table->GetItemText(0, 0), "008");
    EXPECT_EQ(table->GetItemText(table->GetItemCount() - 1, 0), "005");
    clickTitle(3);
    EXPECT_EQ(table->GetItemText(0, 0), "005");
    // Double-click plays the sample of the row, wherever it has gone.
    {
        gui::DiskAudio audio(tmp);
        Activate(table, 0);
        EXPECT_TRUE(WaitFor([&] { return audio.Holds(gui::Decoded(gui::SampleFile(base, 5))); }));
    }

    check->GetOnlyProblems()->SetValue(true);
    wxCommandEvent only(wxEVT_CHECKBOX, check->GetOnlyProblems()->GetId());
    only.SetEventObject(check->GetOnlyProblems());
    only.SetInt(1);
    check->GetOnlyProblems()->GetEventHandler()->ProcessEvent(only);
    ASSERT_EQ(table->GetItemCount(), 2);
    clickTitle(0);
    EXPECT_EQ(table->GetItemText(0, 0), "005");
    EXPECT_EQ(table->GetItemText(1, 0), "008");
    EXPECT_EQ(check->GetSummary()->GetLabel(), "110 samples, 2 with problems");
    const wxString problems = table->GetItemText(0, 6);
    EXPECT_GE(table->GetColumnWidth(6), table->GetTextExtent(problems).x) << problems;
}

TEST_F(SampleEdits, CheckTableFlagsAForeignFormatAndItsButtonConvertsIt) {
    CheckWindow* check = CheckAForeignAndAMissingSample();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->IsShown());
    wxListCtrl* table = check->GetTable();
    ASSERT_EQ(table->GetItemCount(), 110);
    ASSERT_EQ(table->GetColumnCount(), 7);
    EXPECT_EQ(table->GetItemText(4, 0), "005");
    EXPECT_EQ(table->GetItemText(4, 1), frame->GetDocument().Language()->SampleText(4));
    EXPECT_EQ(table->GetItemText(4, 2), "PCM 16-bit 44100 Hz stereo");
    EXPECT_EQ(table->GetItemText(4, 3), "1.20 s");
    EXPECT_TRUE(table->GetItemText(4, 6).Contains("format differs from the voice's")) << table->GetItemText(4, 6);
    EXPECT_EQ(table->GetItemText(7, 6), "missing");
    EXPECT_EQ(table->GetItemText(0, 2), "PCM 16-bit 22050 Hz mono");
    EXPECT_EQ(table->GetItemText(0, 6), "");
    EXPECT_EQ(check->GetSummary()->GetLabel(), "110 samples, 2 with problems");
    ASSERT_TRUE(check->GetFixButton()->IsEnabled());

    // Double-click plays the row's sample.
    {
        gui::DiskAudio audio(tmp);
        Activate(table, 2);
        EXPECT_TRUE(audio.Heard(gui::Decoded(gui::SampleFile(base, 3))));
    }

    const Bytes handMade = Sample(5);
    wxCommandEvent click(wxEVT_BUTTON, check->GetFixButton()->GetId());
    click.SetEventObject(check->GetFixButton());
    check->GetFixButton()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(FormatOf(5), FormatOf(1));
    EXPECT_EQ(Status(), "1 sample converted to the voice's format");
    EXPECT_EQ(table->GetItemText(4, 2), "PCM 16-bit 22050 Hz mono");
    EXPECT_FALSE(check->GetFixButton()->IsEnabled());
    EXPECT_EQ(check->GetSummary()->GetLabel(), "110 samples, 1 with problems");

    Menu(ID_UNDO);
    EXPECT_EQ(Sample(5), handMade);
    EXPECT_EQ(table->GetItemText(4, 2), "PCM 16-bit 44100 Hz stereo");  // the table follows the files

    // A FIFO among the samples, and a foreign sample that cannot be read: the others are
    // converted all the same and every failure is named.
    ASSERT_EQ(::mkfifo(gui::SampleFile(base, 8).c_str(), 0644), 0);
    std::vector<float> broken = audio_files::tone(44100, 1, 0.5);
    broken[100] = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(audio_files::write(gui::SampleFile(base, 9), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, broken));
    ASSERT_TRUE(frame->LoadSampleSet(base));
    Menu(ID_CHECK_VOICE);
    check = frame->GetCheckWindow();
    ASSERT_TRUE(check->GetFixButton()->IsEnabled());
    wxCommandEvent again(wxEVT_BUTTON, check->GetFixButton()->GetId());
    again.SetEventObject(check->GetFixButton());
    check->GetFixButton()->GetEventHandler()->ProcessEvent(again);
    EXPECT_EQ(FormatOf(5), FormatOf(1));
    EXPECT_TRUE(Status().StartsWith("1 sample converted to the voice's format; ")) << Status();
    EXPECT_TRUE(Status().Contains("sample_009.wav: holds samples that are not numbers")) << Status();

    // Closing the set empties the window's reason to be.
    Menu(ID_CLOSE);
    EXPECT_FALSE(check->IsShown());
}

// Drops on the window and on a button write a sample that is a link as a file of its
// own, and so does the Undo from the menu: the file the link names stays as it was.
TEST_F(SampleEdits, DropsAndUndoReplaceALinkedSampleItself) {
    namespace fs = std::filesystem;
    fixtures::write_text(tmp / "notes.txt", "my notes");
    for (int n : {12, 15, 20}) {
        fs::remove(gui::SampleFile(base, n));
        fs::create_symlink(tmp / "notes.txt", gui::SampleFile(base, n));
    }
    ASSERT_TRUE(frame->LoadSampleSet(base));
    dialogs.answers = {wxOK};
    Drop(frame, {Recording("sample_012.flac", 500), Recording("015.flac", 600)});
    DropOnButton(20, {Recording("my take.flac", 700)});
    EXPECT_TRUE(Status().StartsWith("Sample 020 replaced (")) << Status();
    for (int n : {12, 15, 20}) {
        EXPECT_FALSE(fs::is_symlink(gui::SampleFile(base, n))) << n;
        EXPECT_TRUE(ShownChanged(n)) << n;
    }
    EXPECT_EQ(fixtures::read_text(tmp / "notes.txt"), "my notes");

    // The button's take, moved out and linked back in by hand, is still this window's to undo.
    fs::rename(gui::SampleFile(base, 20), tmp / "moved.wav");
    fs::create_symlink(tmp / "moved.wav", gui::SampleFile(base, 20));
    const Bytes moved = fixtures::read_file(tmp / "moved.wav");
    Menu(ID_UNDO);
    EXPECT_EQ(Status(), "Undone: Drop of my take.flac");
    EXPECT_FALSE(fs::is_symlink(gui::SampleFile(base, 20)));
    EXPECT_EQ(fixtures::read_file(tmp / "moved.wav"), moved);
    EXPECT_EQ(fixtures::read_text(gui::SampleFile(base, 20)), "my notes");
}

// In the user's language, the status line and the Undo label are whole sentences of
// the catalog, with the sample and the file where the language puts them.
TEST_F(SampleEdits, StatusAndUndoSpeakTheUsersLanguage) {
    const char* const saved = std::getenv("LANGUAGE");
    const std::string before = saved ? saved : "";
    setenv("LANGUAGE", "de", 1);
    use_user_language({TEMBRIX_BUILD_LOCALE_DIR});
    struct English {  // the other tests read the English texts
        std::string language;
        bool had;
        ~English() {
            wxTranslations::Set(nullptr);
            if (had) setenv("LANGUAGE", language.c_str(), 1);
            else unsetenv("LANGUAGE");
        }
    } english{before, saved != nullptr};

    DropOnButton(3, {Recording("take.flac", 500)});
    EXPECT_TRUE(Status().StartsWith("Sample 003 ersetzt (")) << Status();
    frame->UpdateMenus();
    EXPECT_EQ(frame->GetMenuBar()->GetLabel(ID_UNDO), wxString::FromUTF8("&Rückgängig: Ablegen von take.flac\tCtrl+Z"));
    Menu(ID_UNDO);
    EXPECT_EQ(Status(), wxString::FromUTF8("Rückgängig gemacht: Ablegen von take.flac"));
    EXPECT_EQ(Sample(3), Original(3));
}

// Memory that runs out in a command is said in the status line, and the window goes
// on: the sample being replaced is left whole, and the next command works.
TEST_F(SampleEdits, OutOfMemoryInACommandIsSaidAndTheWindowGoesOn) {
    dialogs.onFileDialog = [] { throw std::bad_alloc(); };
    dialogs.menuChoices = {ID_REPLACE_SAMPLE};
    const Bytes before = Sample(4);
    bool reported = false;
    // The test's application lets the exception out of the handler, as the toolkit
    // hands it to the application's main loop.
    try {
        RightClickButton(4);
    } catch (...) {
        reported = report_command_failure(frame);
    }
    dialogs.onFileDialog = nullptr;
    EXPECT_TRUE(reported);
    EXPECT_EQ(Status(), kOutOfMemoryStatus);
    EXPECT_EQ(Sample(4), before);
    // Anything else is not the window's to handle.
    EXPECT_THROW(
        {
            try {
                throw std::runtime_error("other");
            } catch (...) {
                report_command_failure(frame);
            }
        },
        std::runtime_error);
    ASSERT_TRUE(frame->GetDocument().ReplaceSampleFromFile(4, Recording("take.flac", 880)));
    EXPECT_TRUE(Status().StartsWith("Sample 004 replaced (")) << Status();
}

}  // namespace
