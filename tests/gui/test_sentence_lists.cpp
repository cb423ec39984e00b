// The Edit page's sentence lists at event level: what they show after a load and
// a Close, the filter choice, Add, building a sentence from the sample list,
// and deleting user sentences.
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "gui_fixtures.h"
#include "gui/user_sentence_list.h"
#include "gui/vpm_sentence_list.h"
#include "gui/sample_list.h"
#include "voice/voice_set.h"
#include "wx_test_support.h"

namespace {

// Tests for the Edit page's three lists (the voice's sentences, the samples and the user's
// sentences) and the sentence text box, driven through the frame fixture by button clicks, menu
// commands, and key and list events sent straight to the controls. Each test starts from a German
// sample set loaded in SetUp. Add types text into the box and presses Add, and it counts the text
// as accepted when the box comes back empty. User sentences are checked both as list rows and as
// config entries under the language key, such as de/UserSentence_001, which holds three-digit
// sample numbers separated by blanks.
std::vector<wxString> Rows(wxListCtrl* list) {
    std::vector<wxString> rows;
    for (long r = 0; r < list->GetItemCount(); ++r) rows.push_back(list->GetItemText(r));
    return rows;
}

// Returns the choice's strings in order; in these tests entry 0 is always "Show all sentences".
std::vector<wxString> Items(wxChoice* choice) {
    std::vector<wxString> items;
    for (unsigned i = 0; i < choice->GetCount(); ++i) items.push_back(choice->GetString(i));
    return items;
}

class SentenceLists : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        base = gui::MakeSampleSet(tmp, gui::GermanVoice());
        ASSERT_TRUE(frame->LoadSampleSet(base));
    }
    // Returns true only when the box was emptied, because an accepted sentence clears the box and
    // a refused one is left in it; so an accepted empty text also returns true.
    bool Add(const wxString& text) {
        frame->GetSentenceText()->SetValue(text);
        Click(ID_ADD_SENTENCE);
        return frame->GetSentenceText()->GetValue().empty();
    }
    // The index is zero-based, while the lists number samples from one: Text(39) is the text the
    // lists show for sample 040.
    wxString Text(int index) const { return Lang("de").SampleText(index); }

    // Kept so that tests can load the same set again after a Close or after loading another set.
    std::string base;
};

TEST_F(SentenceLists, ListsShowTheLoadedVoiceAndEmptyOnClose) {
    VPMSentenceList* vpm = frame->GetVPMSentences();
    // Every slot gets a row even when it holds no samples, as "#002: " shows, so the count stays
    // 194.
    ASSERT_EQ(vpm->GetItemCount(), 194);
    EXPECT_EQ(vpm->GetItemText(0), "#001: (001) abbieden (002) abfahren ");
    EXPECT_EQ(vpm->GetItemText(1), "#002: ");
    // Row index 4 is slot #005, and its only sample is 040, whose text is Text(39).
    EXPECT_EQ(vpm->GetItemText(4), "#005: (040) " + Text(39) + " ");
    EXPECT_EQ(vpm->GetItemText(193), "#194: ");
    EXPECT_EQ(frame->GetSampleList()->GetItemCount(), 110);
    EXPECT_EQ(frame->GetUserSentences()->GetItemCount(), 0);

    // Close empties all three lists.
    Menu(ID_CLOSE);
    EXPECT_EQ(vpm->GetItemCount(), 0);
    EXPECT_EQ(frame->GetSampleList()->GetItemCount(), 0);
    EXPECT_EQ(frame->GetUserSentences()->GetItemCount(), 0);
}

TEST_F(SentenceLists, FilterChoiceListsTheUsedSamplesAndNarrowsTheList) {
    wxChoice* choice = frame->GetFilterChoice();
    // Only samples that some sentence uses are offered, in number order, after the "Show all
    // sentences" entry.
    const std::vector<wxString> items = {"Show all sentences", "001: abbieden", "002: abfahren",
                                         "040: " + Text(39)};
    EXPECT_EQ(Items(choice), items);
    EXPECT_EQ(choice->GetSelection(), 0);

    VPMSentenceList* vpm = frame->GetVPMSentences();
    // Slot 57 says sample 002 twice but is still listed only once.
    ChooseFilter(2);  // sample 2: slot 0, and slot 56 which says it twice
    EXPECT_EQ(Rows(vpm), (std::vector<wxString>{"#001: (001) abbieden (002) abfahren ",
                                                "#057: (002) abfahren (002) abfahren "}));
    ChooseFilter(3);
    EXPECT_EQ(Rows(vpm), std::vector<wxString>{"#005: (040) " + Text(39) + " "});
    ChooseFilter(0);
    EXPECT_EQ(vpm->GetItemCount(), 194);

    ChooseFilter(1);
    ChooseFilter(wxNOT_FOUND);  // no selection counts as "Show all sentences"
    EXPECT_EQ(vpm->GetItemCount(), 194);
}

TEST_F(SentenceLists, FilterChoiceIsRebuiltOnEveryLoad) {
    // A filter is chosen before the reload, to show that the reload puts the selection back to
    // entry 0.
    ChooseFilter(3);
    fixtures::Voice other = gui::GermanVoice();
    other.sentences = {{}, {109}};
    ASSERT_TRUE(frame->LoadSampleSet(gui::MakeSampleSet(tmp, other, "Other")));
    EXPECT_EQ(Items(frame->GetFilterChoice()),
              (std::vector<wxString>{"Show all sentences", "110: " + Text(109)}));
    EXPECT_EQ(frame->GetFilterChoice()->GetSelection(), 0);
    EXPECT_EQ(frame->GetVPMSentences()->GetItemCount(), 194);

    Menu(ID_CLOSE);
    // After Close, only the "Show all sentences" entry remains.
    EXPECT_EQ(Items(frame->GetFilterChoice()), std::vector<wxString>{"Show all sentences"});
}

TEST_F(SentenceLists, AddStoresAcceptedTextAndKeepsRefusedText) {
    UserSentenceList* user = frame->GetUserSentences();
    // Blanks and tabs in any number separate the sample numbers, and the sentence is stored
    // zero-padded with single blanks: "005 012 100".
    EXPECT_TRUE(Add("  5\t12   100 "));
    ASSERT_EQ(user->GetItemCount(), 1);
    EXPECT_EQ(user->GetItemText(0), "#001: (005) achtzehn (012) Batterie schwach (100) " + Text(99));
    EXPECT_EQ(config->Read("de/UserSentence_001"), "005 012 100");

    // Refused inputs are a comma, a range, 0, 111 (past the 110 samples) and a number followed by
    // letters. Each refusal leaves both the box and the list as they were.
    for (const char* refused : {"5,12", "5-6", "0", "111", "12a"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(Add(refused));
        EXPECT_EQ(frame->GetSentenceText()->GetValue(), refused);
        EXPECT_EQ(user->GetItemCount(), 1);
    }
    EXPECT_TRUE(Add(""));  // an empty sentence is a sentence
    // A user row with no samples has no trailing blank, unlike the empty VPM rows.
    EXPECT_EQ(user->GetItemText(1), "#002:");
}

TEST_F(SentenceLists, AddWithNoVoiceLoadedStoresNothing) {
    Menu(ID_CLOSE);
    EXPECT_FALSE(Add("1 2"));
    EXPECT_EQ(frame->GetSentenceText()->GetValue(), "1 2");
    EXPECT_EQ(frame->GetUserSentences()->GetItemCount(), 0);
    // With no voice loaded, nothing at all is written to the config.
    EXPECT_EQ(config->GetNumberOfEntries(true), 0u);
}

TEST_F(SentenceLists, EachLanguageShowsItsOwnSentences) {
    ASSERT_TRUE(Add("1 2"));
    fixtures::Voice english;
    // The English voice takes its tatoo and header size from the catalogue's en_gb entry, so the
    // load resolves to that language.
    english.tatoo = uint32_t(Lang("en_gb").Tatoo);
    english.headerSize = int16_t(Lang("en_gb").HeaderSize);
    english.langId = 14;
    english.samples.assign(110, fixtures::Bytes(4, 1));
    ASSERT_TRUE(frame->LoadSampleSet(gui::MakeSampleSet(tmp, english, "English")));
    EXPECT_EQ(frame->GetDocument().Language(), &Lang("en_gb"));
    // Sentences are kept per language, so the German one is not shown here.
    EXPECT_EQ(frame->GetUserSentences()->GetItemCount(), 0);

    ASSERT_TRUE(frame->LoadSampleSet(base));
    // Loading the German set again brings its sentence back.
    EXPECT_EQ(Rows(frame->GetUserSentences()), std::vector<wxString>{"#001: (001) abbieden (002) abfahren"});
}

TEST_F(SentenceLists, ActivatingSamplesBuildsASentenceInTheTextBox) {
    // Activation indices are zero-based, so rows 2 and 16 append " 003" and " 017", each with a
    // leading blank. Add then stores the result without that blank.
    Activate(frame->GetSampleList(), 2);
    Activate(frame->GetSampleList(), 16);
    EXPECT_EQ(frame->GetSentenceText()->GetValue(), " 003 017");
    EXPECT_TRUE(Add(frame->GetSentenceText()->GetValue()));
    EXPECT_EQ(config->Read("de/UserSentence_001"), "003 017");
}

TEST_F(SentenceLists, DeleteRemovesTheSelectedRowsAndSavesAtOnce) {
    for (const char* s : {"1", "2", "3", "4", "5"}) ASSERT_TRUE(Add(s));
    UserSentenceList* user = frame->GetUserSentences();
    // Rows 1 and 3, the sentences "2" and "4", are selected, and the remaining rows are renumbered
    // #001 to #003.
    user->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    user->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);

    PressKey(user, WXK_DELETE);
    EXPECT_EQ(Rows(user), (std::vector<wxString>{"#001: (001) abbieden", "#002: (003) acht",
                                                 "#003: (005) achtzehn"}));
    EXPECT_EQ(user->GetSelectedItemCount(), 0);
    // The file on disk is read rather than the config object, to show that the delete was saved at
    // once.
    const std::string ini = fixtures::read_text(ConfigPath().ToStdString());
    EXPECT_NE(ini.find("UserSentenceCount=3"), std::string::npos) << ini;
    EXPECT_NE(ini.find("UserSentence_002=003"), std::string::npos) << ini;

    PressKey(user, WXK_DELETE);  // nothing selected: nothing deleted
    EXPECT_EQ(user->GetItemCount(), 3);
}

// The list shows at most kMaxUserSentences rows: a sentence past them would be
// added unseen, so Add refuses, says why, and leaves the text in the box.
TEST_F(SentenceLists, AddingToAFullListIsRefusedWithAMessage) {
    // The count is set to the limit and the set is reloaded so that the list reads it. The message
    // below shows that the limit is 9999.
    config->Write("de/UserSentenceCount", kMaxUserSentences);
    ASSERT_TRUE(frame->LoadSampleSet(base));
    CaptureErrors log;
    EXPECT_FALSE(Add("5"));
    EXPECT_EQ(frame->GetSentenceText()->GetValue(), "5");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.errors[0].StartsWith("The sentence is not added: this language has 9999 user sentences"))
        << log.errors[0];
    EXPECT_EQ(config->Read("de/UserSentenceCount", 0L), kMaxUserSentences);
    // Entry 10000 would be the next one, and it must not exist.
    EXPECT_FALSE(config->HasEntry("de/UserSentence_10000"));
}

TEST_F(SentenceLists, OtherKeysGoOnToTheListsOwnHandling) {
    ASSERT_TRUE(Add("1"));
    UserSentenceList* user = frame->GetUserSentences();
    // ProcessEvent returns false when the handler skips the event, which leaves the key to the
    // list control. None of these keys removes the row.
    for (int key : {int(WXK_DOWN), int(WXK_UP), int(WXK_RETURN), int('A')}) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.SetEventObject(user);
        event.m_keyCode = key;
        EXPECT_FALSE(user->GetEventHandler()->ProcessEvent(event)) << "key " << key;
    }
    EXPECT_EQ(user->GetItemCount(), 1);
}

// A header image that is missing or too short to hold the sentence table opens no
// set: the list shown none has no rows, nothing used, nothing played.
TEST_F(SentenceLists, ImagesTheListCannotUseGiveNoSentences) {
    // A header image of 795 zero bytes, under the name "short"; "none" has no file at all.
    fixtures::write_file(tmp / "short_000.bin", fixtures::Bytes(795, 0));
    const Expected<VoiceSet> loaded = VoiceSet::Load(base, TestCatalogue());
    ASSERT_TRUE(loaded) << loaded.message();
    for (const std::string& other : {tmp / "none", tmp / "short"}) {
        SCOPED_TRACE(other);
        VPMSentenceList list(frame, wxID_ANY);
        list.SetVoice(&*loaded);
        ASSERT_EQ(list.GetItemCount(), 194);
        const Expected<VoiceSet> unusable = VoiceSet::Load(other, TestCatalogue());
        EXPECT_FALSE(unusable);
        // Both loads fail, so the list is handed nullptr and drops its rows.
        list.SetVoice(unusable ? &*unusable : nullptr);
        EXPECT_EQ(list.GetItemCount(), 0);
        EXPECT_TRUE(list.GetUsedSamples().empty());

        // Even with no voice, the filter fills the list with 194 placeholder rows, "Sentence #001"
        // to "Sentence #194".
        list.ApplyFilter(-1);
        ASSERT_EQ(list.GetItemCount(), 194);
        EXPECT_EQ(list.GetItemText(0), "Sentence #001");
        EXPECT_EQ(list.GetItemText(193), "Sentence #194");
        gui::DiskAudio audio(tmp);
        // Playing with no voice gives no sound, and DiskAudio writes no audio.raw.
        list.PlaySentence(0);
        EXPECT_FALSE(Sound::IsPlaying());
        EXPECT_FALSE(fixtures::exists(tmp / "audio.raw"));
    }
}

}  // namespace

namespace {

// Reads status field 0, where refusals are reported.
wxString StatusOf(Tembrix* frame) { return frame->GetStatusBar()->GetStatusText(0); }

// A refused sentence says why in the status line; Enter adds as Add does.
TEST_F(SentenceLists, ARefusedSentenceSaysWhyAndEnterAdds) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"5 1000", "Sentence not added: there is no sample 1000: this voice has samples 1 to 110"},
        {"3,4", "Sentence not added: \"3,4\" is not a sample number: separate the numbers with blanks"},
        {"12a", "Sentence not added: \"12a\" is not a sample number"},
    };
    for (const auto& c : cases) {
        // The status is cleared first, so a message left from an earlier case cannot pass the
        // check.
        frame->SetStatusText("", 0);
        EXPECT_FALSE(Add(c.text));
        EXPECT_EQ(StatusOf(frame), c.why);
        EXPECT_EQ(frame->GetSentenceText()->GetValue(), c.text);
    }

    frame->GetSentenceText()->SetValue("7 8");
    // Enter from the text box, sent with the box's id, adds the sentence exactly as the Add button
    // does: the box empties and "007 008" is stored.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, ID_SENTENCE_TEXT);
    enter.SetEventObject(frame->GetSentenceText());
    frame->GetSentenceText()->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(frame->GetSentenceText()->GetValue(), "");
    EXPECT_EQ(config->Read("de/UserSentence_001"), "007 008");

    Menu(ID_CLOSE);
    EXPECT_FALSE(Add("1 2"));
    EXPECT_EQ(StatusOf(frame), "Sentence not added: no voice is loaded");
}

// Deleting needs no key: a Delete button, and a context menu on each row.
TEST_F(SentenceLists, TheDeleteButtonAndTheContextMenusActOnTheirRows) {
    for (const char* s : {"1", "2", "3"}) ASSERT_TRUE(Add(s));
    UserSentenceList* user = frame->GetUserSentences();
    user->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Row 0, the sentence "1", is selected, so the Delete button removes it.
    Click(ID_DELETE_SENTENCE);
    EXPECT_EQ(Rows(user), (std::vector<wxString>{"#001: (002) abfahren", "#002: (003) acht"}));

    // Sends a right-click event for the given row to the list's own handler, which opens the
    // context menu.
    auto rightClick = [](wxListCtrl* list, long row) {
        wxListEvent event(wxEVT_LIST_ITEM_RIGHT_CLICK, list->GetId());
        event.SetEventObject(list);
        event.m_itemIndex = row;
        list->GetEventHandler()->ProcessEvent(event);
    };
    // menuChoices answers the fake popup menus in order, and menuItems records what the last menu
    // offered. The user list offers Play and Delete, while the VPM list offers only Play.
    dialogs.menuChoices = {ID_DELETE_SENTENCE};
    rightClick(user, 1);
    EXPECT_EQ(dialogs.menuItems, (std::vector<wxString>{"Play", "Delete"}));
    EXPECT_EQ(Rows(user), std::vector<wxString>{"#001: (002) abfahren"});

    gui::DiskAudio audio(tmp);
    // Two answers are queued, one for each right-click. User row 0 now holds sample 002, and VPM
    // row 0 begins with sample 001.
    dialogs.menuChoices = {ID_PLAY_SENTENCE, ID_PLAY_SENTENCE};
    rightClick(user, 0);
    EXPECT_TRUE(WaitFor([&] { return audio.Holds(gui::Decoded(gui::SampleFile(base, 2))); }));
    rightClick(frame->GetVPMSentences(), 0);
    EXPECT_EQ(dialogs.menuItems, std::vector<wxString>{"Play"});
    EXPECT_TRUE(WaitFor([&] { return audio.Holds(gui::Decoded(gui::SampleFile(base, 1))); }));
}

// The keyboard: Shift+F10 and the Menu key open the focused sample's context menu,
// and Ctrl+Z in the sentence box is the box's own.
TEST_F(SentenceLists, ShiftF10AndTheMenuKeyOpenTheFocusedSamplesMenu) {
    // The frame is shown so that SetFocus takes effect.
    frame->Show();
    wxButton* button = frame->GetSampleButton(4);
    button->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == button; }));
    // Sends a char-hook event to the frame with the focused window as its source; only the Shift
    // modifier is passed on.
    auto press = [&](int key, int modifiers) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.SetEventObject(wxWindow::FindFocus());
        event.m_keyCode = key;
        event.m_shiftDown = modifiers & wxMOD_SHIFT;
        frame->GetEventHandler()->ProcessEvent(event);
    };
    // Both menus are dismissed with wxID_NONE. Button 4 belongs to sample 5, as the next check
    // shows.
    dialogs.menuChoices = {wxID_NONE, wxID_NONE};
    press(WXK_F10, wxMOD_SHIFT);
    press(WXK_WINDOWS_MENU, 0);
    EXPECT_EQ(dialogs.asked, (std::vector<wxString>{"menu", "menu"}));
    EXPECT_EQ(frame->GetCurrentSample(), 5);
    press(WXK_F10, 0);  // F10 alone is the toolkit's
    EXPECT_EQ(dialogs.asked.size(), 2u);

    frame->GetNotebook()->SetSelection(1);
    SampleList* list = frame->GetSampleList();
    list->SetFocus();
    // Row 11 is sample 12, the sample expected to play below.
    list->SetItemState(11, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == list; }));
    dialogs.menuChoices = {ID_PLAY_SAMPLE};
    gui::DiskAudio audio(tmp);
    press(WXK_MENU, 0);
    EXPECT_TRUE(WaitFor([&] { return audio.Holds(gui::Decoded(gui::SampleFile(base, 12))); }));

    // Ctrl+Z while the box has the focus leaves the samples' Undo alone.
    fixtures::write_file(tmp / "take.wav", gui::WavTone(0.3, 880));
    // The replacement gives the document one Undo step, and the two Undo commands show which focus
    // leaves it and which takes it back.
    ASSERT_TRUE(frame->GetDocument().ReplaceSampleFromFile(3, tmp / "take.wav"));
    frame->GetSentenceText()->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == frame->GetSentenceText(); }));
    Menu(ID_UNDO);
    EXPECT_TRUE(frame->GetDocument().CanUndo());
    list->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == list; }));
    Menu(ID_UNDO);
    EXPECT_FALSE(frame->GetDocument().CanUndo());
}

}  // namespace
