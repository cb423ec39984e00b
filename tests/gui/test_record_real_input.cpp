// A take recorded with real keys and clicks: the space bar starts and ends it, a
// click on Keep writes it.
#include "gui/waveform_view.h"
#include "real_input_support.h"
#include "record_fixtures.h"

namespace {

TEST_F(RecordWindowTest, SpaceBarRecordsAndAClickOnKeepWritesTheSample) {
    RecordDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->Move(0, 0);
    dialog->Raise();
    ASSERT_TRUE(WaitFor([dialog] { return dialog->IsShownOnScreen(); }));
    Settle();
    const auto before = Sample(1);

    wxUIActionSimulator sim;
    // Keys go to the window under the pointer (no window manager here).
    sim.MouseMove(Centre(dialog->GetWaveform()));
    Settle();
    sim.Char(WXK_SPACE);
    ASSERT_TRUE(RunUntil([dialog] { return dialog->IsRecording(); })) << dialog->GetStatus();
    ASSERT_TRUE(RunUntil([dialog] { return dialog->GetTakeSeconds() >= 1.0; }, 10000));
    sim.Char(WXK_SPACE);
    ASSERT_TRUE(RunUntil([dialog] { return !dialog->IsRecording() && dialog->HasTake(); })) << dialog->GetStatus();
    EXPECT_EQ(Sample(1), before);

    sim.MouseMove(Centre(dialog->FindWindow(RecordDialog::ID_KEEP)));
    Settle();
    sim.MouseClick();
    ASSERT_TRUE(RunUntil([dialog] { return dialog->GetSession().Current() == 2; })) << dialog->GetStatus();
    EXPECT_NE(Sample(1), before);
    EXPECT_EQ(dialog->GetProgress(), "Sample 2 of 110, 1 recorded in this session");

    // The click disabled Keep under the pointer's focus; the space bar still records.
    sim.MouseMove(Centre(dialog->GetWaveform()));
    Settle();
    sim.Char(WXK_SPACE);
    ASSERT_TRUE(RunUntil([dialog] { return dialog->IsRecording(); })) << dialog->GetStatus();
    sim.Char(WXK_SPACE);
    EXPECT_TRUE(RunUntil([dialog] { return !dialog->IsRecording(); })) << dialog->GetStatus();
}

}  // namespace
