// The speaking window with real keys and clicks: Edit > Speak samples... from the
// keyboard, Preview and Speak clicked, Undo from the keyboard.
#include <wx/statusbr.h>

#include "gui/speak_dialog.h"
#include "real_input_support.h"
#include "record_fixtures.h"

namespace {

TEST_F(RecordWindowTest, SpeakTwoSamplesFromTheEditMenuAndUndoThem) {
    ASSERT_TRUE(frame->LoadSampleSet(base));
    frame->Move(0, 0);
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(WaitFor([this] { return frame->IsShownOnScreen(); }));
    Settle();
    const auto before = Folder();
    gui::DiskAudio audio(tmp);  // where Preview plays

    wxUIActionSimulator sim;
    ASSERT_TRUE(ChooseMenuItem(sim, frame, 'e', 'p')) << "the menu did not open";
    ASSERT_TRUE(RunUntil([this] { return frame->GetSpeakDialog() != nullptr; }));
    SpeakDialog* dialog = frame->GetSpeakDialog();
    dialog->Move(400, 60);  // clear of the status line, where the pointer goes for the menus
    ASSERT_TRUE(WaitFor([dialog] { return dialog->IsShownOnScreen(); }));
    Settle();
    dialog->SelectSamples({2, 3});
    dialog->SetSample(2);

    const auto click = [&](int id) {
        sim.MouseMove(Centre(dialog->FindWindow(id)));
        Settle();
        sim.MouseClick();
    };
    click(SpeakDialog::ID_PREVIEW);
    ASSERT_TRUE(RunUntil([dialog] { return !dialog->GetPreview().empty(); }, 10000)) << dialog->GetStatus();
    EXPECT_EQ(Folder(), before);

    click(SpeakDialog::ID_SPEAK);
    ASSERT_TRUE(RunUntil([dialog] { return dialog->GetStatus() == "2 samples spoken."; }, 20000)) << dialog->GetStatus();
    EXPECT_NE(Sample(2), before.at(voice_folder::sample_path(base, 2)));
    EXPECT_NE(Sample(3), before.at(voice_folder::sample_path(base, 3)));
    EXPECT_EQ(Sample(4), before.at(voice_folder::sample_path(base, 4)));

    EXPECT_EQ(frame->GetDocument().UndoLabel(), "Speak 2 samples");
    // The keyboard focus back to the main window, as a window manager gives it on a click.
    frame->Raise();
    frame->SetFocus();
    Settle();
    ASSERT_TRUE(ChooseMenuItem(sim, frame, 'e', 'u')) << "the menu did not open";
    EXPECT_TRUE(RunUntil([&] { return Folder() == before; })) << "Undo did not take both back";
}

}  // namespace
