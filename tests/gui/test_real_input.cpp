// Real mouse and keyboard input through the X server (wxUIActionSimulator).
// This binary runs alone: two processes sending input to one display interfere.
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "gui_fixtures.h"
#include "real_input_support.h"
#include "gui/user_sentence_list.h"
#include "gui/sample_list.h"
#include "wx_test_support.h"

namespace {

// Each test shows the window at the screen's top-left and raised, with a sample set loaded,
// because the simulator sends pointer events to screen coordinates taken from the live widgets.
class RealInput : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        base = gui::MakeSampleSet(tmp, gui::GermanVoice(), "German", {}, 0.05);
        ASSERT_TRUE(frame->LoadSampleSet(base));
        frame->Move(0, 0);
        frame->Show();
        frame->Raise();
        // Input sent before the window is mapped would land on whatever is under the pointer, so
        // the tests wait for it to be shown on screen first.
        ASSERT_TRUE(WaitFor([this] { return frame->IsShownOnScreen(); }));
        Settle();
    }
    void ShowEditPage() {
        // Notebook page 1 holds the sample and sentence lists; the wait is on the sample list so
        // the rows have screen positions before they are aimed at.
        frame->GetNotebook()->SetSelection(1);
        ASSERT_TRUE(WaitFor([this] { return frame->GetSampleList()->IsShownOnScreen(); }));
        Settle();
    }
    // The simulator clicks wherever the pointer already is, so it is moved first and settled
    // before the double click.
    void DoubleClick(const wxPoint& at) {
        sim.MouseMove(at);
        Settle();
        sim.MouseDblClick();
        Settle();
    }

    wxUIActionSimulator sim;
    std::string base;
};

TEST_F(RealInput, ClickingASampleButtonPlaysIt) {
    gui::DiskAudio audio(tmp);
    wxButton* button = frame->GetSampleButton(3);
    // Aims 10 pixels in from the button's left edge at half its height, e.g. a 30-pixel-tall
    // button is hit 15 pixels below its top.
    sim.MouseMove(button->GetScreenRect().GetPosition() + wxSize(10, button->GetSize().y / 2));
    Settle();
    sim.MouseClick();
    // The click reaches the button through the event loop.
    ASSERT_TRUE(WaitFor([&] { return audio.Holds(gui::Decoded(gui::SampleFile(base, 4))); }));
}

TEST_F(RealInput, DoubleClickingSampleRowsBuildsASentence) {
    ShowEditPage();
    gui::DiskAudio audio(tmp);
    // Row indices are zero-based while the sentence shows sample numbers, so rows 2 and 16 append
    // " 003" and " 017".
    DoubleClick(RowCentre(frame->GetSampleList(), 2));
    DoubleClick(RowCentre(frame->GetSampleList(), 16));
    EXPECT_TRUE(WaitFor([this] { return frame->GetSentenceText()->GetValue() == " 003 017"; }))
        << frame->GetSentenceText()->GetValue();
    EXPECT_TRUE(audio.Heard(gui::Decoded(gui::SampleFile(base, 17))));
}

TEST_F(RealInput, DeleteKeyRemovesTheSelectedSentences) {
    for (const char* s : {"1", "2", "3", "4", "5"}) {
        frame->GetSentenceText()->SetValue(s);
        Click(ID_ADD_SENTENCE);
    }
    ShowEditPage();
    UserSentenceList* user = frame->GetUserSentences();
    ASSERT_EQ(user->GetItemCount(), 5);

    sim.MouseMove(RowCentre(user, 1));
    Settle();
    sim.MouseClick();
    Settle();
    sim.MouseMove(RowCentre(user, 3));
    Settle();
    // Control is held only around the click so row 3 is added to the selection instead of
    // replacing row 1.
    sim.KeyDown(WXK_CONTROL);
    sim.MouseClick();
    sim.KeyUp(WXK_CONTROL);
    Settle();
    ASSERT_EQ(user->GetSelectedItemCount(), 2);

    sim.Char(WXK_DELETE);
    // Rows 1 and 3 held sentences 2 and 4, so 1, 3 and 5 remain and are renumbered #001 to #003.
    ASSERT_TRUE(WaitFor([user] { return user->GetItemCount() == 3; }));
    EXPECT_EQ(user->GetItemText(0), "#001: (001) abbieden");
    EXPECT_EQ(user->GetItemText(1), "#002: (003) acht");
    EXPECT_EQ(user->GetItemText(2), "#003: (005) achtzehn");
    EXPECT_EQ(user->GetSelectedItemCount(), 0);

    // Other keys keep their usual meaning: Down moves the selection.
    sim.MouseMove(RowCentre(user, 0));
    Settle();
    sim.MouseClick();
    Settle();
    sim.Char(WXK_DOWN);
    EXPECT_TRUE(WaitFor([user] {
        return user->GetSelectedItemCount() == 1 &&
               user->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) == 1;
    }));
    EXPECT_EQ(user->GetItemCount(), 3);
}

}  // namespace
