// The recording window, driven by events: record, stop, keep, discard, the level
// meter, and what a failing or silent microphone leaves behind.
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "convert/wav_format.h"
#include "gui/level_meter.h"
#include "gui/sample_list.h"
#include "gui/waveform_view.h"
#include "lang/language.h"
#include "support/audio_files.h"
#include "record_fixtures.h"
#include "support/takes.h"

namespace {

TEST_F(RecordWindowTest, OpensFromTheEditMenuWhileAVoiceIsLoaded) {
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_RECORD_SAMPLES));
    RecordDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_RECORD_SAMPLES));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetTitle(), "Record samples");
    EXPECT_EQ(dialog->GetSampleText(), frame->GetDocument().Language()->SampleText(0));
    EXPECT_EQ(dialog->GetProgress(), "Sample 1 of 110, 0 recorded in this session");
    // The menu again raises the same window.
    Menu(ID_RECORD_SAMPLES);
    EXPECT_EQ(frame->GetRecordDialog(), dialog);

    // The window belongs to the voice: closing the voice closes it.
    Menu(ID_CLOSE);
    EXPECT_EQ(frame->GetRecordDialog(), nullptr);
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_RECORD_SAMPLES));
}

TEST_F(RecordWindowTest, RecordStopAndKeepWritesTheSampleMovesOnAndUndoTakesItBack) {
    RecordDialog* dialog = Open();
    WavFormat voiceFormat;
    ASSERT_TRUE(read_wav_format(voice_folder::sample_path(base, 1), voiceFormat));
    const auto before = Sample(1);

    RecordFor(dialog, 1.0);
    ASSERT_TRUE(dialog->HasTake()) << dialog->GetStatus();
    EXPECT_EQ(dialog->GetRecordLabel(), "Record");
    // The silence before and after the word is shaded on the waveform.
    EXPECT_TRUE(dialog->GetWaveform()->HasTake());
    EXPECT_NEAR(dialog->GetWaveform()->ShadedBefore(), 0.22 / dialog->GetTake().seconds(), 0.05);
    EXPECT_GT(dialog->GetWaveform()->ShadedAfter(), 0.1);
    EXPECT_TRUE(dialog->GetStatus().StartsWith("Take: ")) << dialog->GetStatus();
    EXPECT_EQ(Sample(1), before);  // nothing written before Keep

    Press(dialog, RecordDialog::ID_KEEP);
    EXPECT_NE(Sample(1), before);
    WavFormat written;
    ASSERT_TRUE(read_wav_format(voice_folder::sample_path(base, 1), written));
    EXPECT_EQ(written, voiceFormat);
    EXPECT_TRUE(frame->GetStatusBar()->GetStatusText(0).StartsWith("Sample 001 replaced"))
        << frame->GetStatusBar()->GetStatusText(0);
    EXPECT_FALSE(dialog->HasTake());
    EXPECT_EQ(dialog->GetProgress(), "Sample 2 of 110, 1 recorded in this session");
    EXPECT_EQ(dialog->GetSampleText(), frame->GetDocument().Language()->SampleText(1));
    // The main window shows the change at once, bold on the Play page and in the list.
    EXPECT_TRUE(frame->GetDocument().IsSampleChanged(1));
    EXPECT_GE(frame->GetSampleButton(0)->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(frame->GetSampleList()->IsShownChanged(0));

    // The main window's Undo puts the old sample back, with the window still open.
    ASSERT_TRUE(frame->GetMenuBar()->IsEnabled(ID_UNDO));
    Menu(ID_UNDO);
    EXPECT_EQ(Sample(1), before);
    EXPECT_FALSE(frame->GetDocument().IsSampleChanged(1));
    EXPECT_FALSE(frame->GetSampleList()->IsShownChanged(0));
    EXPECT_NE(frame->GetRecordDialog(), nullptr);
}

TEST_F(RecordWindowTest, PlayTakeAndPlayCurrentSampleAreHeard) {
    Hear(capture_input::tone(0.6, 440, 0.5));
    RecordDialog* dialog = Open();
    gui::DiskAudio audio(tmp);
    Press(dialog, RecordDialog::ID_PLAY_SAMPLE);
    EXPECT_TRUE(audio.Heard(gui::Decoded(voice_folder::sample_path(base, 1))));

    RecordFor(dialog, 0.8);
    Press(dialog, RecordDialog::ID_PLAY_TAKE);
    // The take as recorded: the tone's samples at the sound layer's own rate.
    std::vector<int16_t> tone;
    for (float v : capture_input::tone(0.6, 440, 0.5)) tone.push_back(int16_t(std::lround(v * 32767)));
    tone.erase(tone.begin(), tone.begin() + 100);  // past the first samples, whose rounding may differ
    tone.resize(4800);
    EXPECT_TRUE(WaitFor([&] {
        const std::vector<int16_t> out = audio.Output();
        return std::search(out.begin(), out.end(), tone.begin(), tone.end(), [](int16_t a, int16_t b) {
                   return std::abs(a - b) <= 1;
               }) != out.end();
    }));
}

TEST_F(RecordWindowTest, DiscardAndClosingDuringATakeWriteNothing) {
    const auto before = Folder();
    RecordDialog* dialog = Open();
    RecordFor(dialog, 0.5);
    ASSERT_TRUE(dialog->HasTake());
    Press(dialog, RecordDialog::ID_DISCARD);
    EXPECT_FALSE(dialog->HasTake());
    EXPECT_FALSE(dialog->GetWaveform()->HasTake());
    EXPECT_EQ(dialog->GetProgress(), "Sample 1 of 110, 0 recorded in this session");

    // Moving to another sample drops a take that was not kept.
    RecordFor(dialog, 0.5);
    Press(dialog, RecordDialog::ID_NEXT);
    EXPECT_FALSE(dialog->HasTake());
    EXPECT_EQ(dialog->GetSession().Current(), 2);

    Press(dialog, RecordDialog::ID_RECORD);
    ASSERT_TRUE(WaitFor([&] { return dialog->GetTakeSeconds() > 0.3; }));
    dialog->Close();
    EXPECT_TRUE(WaitFor([&] { return frame->GetRecordDialog() == nullptr; }));
    EXPECT_EQ(Folder(), before);
}

TEST_F(RecordWindowTest, LevelMeterMovesWithALoudInputAndTheClipMarkStaysUntilTheNextTake) {
    capture_input::Take loud = capture_input::tone(2.0, 440, 0.9);
    for (size_t i = 12000; i < 12100; ++i) loud[i] = 1.0f;  // a clip early on
    Hear(loud);
    RecordDialog* dialog = Open();
    LevelMeter* meter = dialog->GetLevelMeter();
    EXPECT_EQ(meter->GetPeak(), 0.0f);
    Press(dialog, RecordDialog::ID_RECORD);
    EXPECT_TRUE(WaitFor([&] { return meter->GetPeak() > 0.8f && meter->GetRms() > 0.5f; }));
    EXPECT_TRUE(WaitFor([&] { return meter->IsClipLit(); }));
    // The tone goes on below full scale; the mark stays lit.
    ASSERT_TRUE(WaitFor([&] { return dialog->GetTakeSeconds() > 0.8; }));
    EXPECT_TRUE(meter->IsClipLit());
    Press(dialog, RecordDialog::ID_RECORD);
    EXPECT_TRUE(meter->IsClipLit());
    EXPECT_NE(dialog->GetStatus().Find("clipped"), wxNOT_FOUND) << dialog->GetStatus();

    Hear(capture_input::tone(1.0, 440, 0.5));
    Press(dialog, RecordDialog::ID_RECORD);
    EXPECT_FALSE(meter->IsClipLit());
    ASSERT_TRUE(WaitFor([&] { return dialog->GetTakeSeconds() > 0.3; }));
    EXPECT_FALSE(meter->IsClipLit());
    Press(dialog, RecordDialog::ID_RECORD);
}

TEST_F(RecordWindowTest, AFailingOrSilentMicrophoneWritesNothingAndTheSessionGoesOn) {
    const auto before = Folder();
    RecordDialog* dialog = Open();

    capture_input::use(tmp / "no-microphone.raw", true);
    Press(dialog, RecordDialog::ID_RECORD);
    EXPECT_FALSE(dialog->IsRecording());
    EXPECT_TRUE(dialog->GetStatus().StartsWith("Cannot record: cannot open the recording device"))
        << dialog->GetStatus();
    EXPECT_EQ(dialog->GetRecordLabel(), "Record");

    Hear(capture_input::silence(2.0));
    RecordFor(dialog, 0.5);
    ASSERT_TRUE(dialog->HasTake());
    EXPECT_NE(dialog->GetStatus().Find("only silence"), wxNOT_FOUND) << dialog->GetStatus();
    Press(dialog, RecordDialog::ID_KEEP);
    EXPECT_NE(dialog->GetStatus().Find("not replaced"), wxNOT_FOUND) << dialog->GetStatus();
    EXPECT_TRUE(dialog->HasTake());  // still there: play it, or discard it
    EXPECT_EQ(dialog->GetSession().Current(), 1);
    EXPECT_EQ(Folder(), before);

    Hear(capture_input::speech(0.3));
    RecordFor(dialog, 1.0);
    Press(dialog, RecordDialog::ID_KEEP);
    EXPECT_EQ(dialog->GetSession().Current(), 2) << dialog->GetStatus();
}

TEST_F(RecordWindowTest, ATakeStopsByItselfAtSixtySeconds) {
    Hear(capture_input::speech(0.3), false);  // unpaced: the minute passes at once
    RecordDialog* dialog = Open();
    Press(dialog, RecordDialog::ID_RECORD);
    ASSERT_TRUE(WaitFor([&] { return !dialog->IsRecording(); }, 20000));
    ASSERT_TRUE(dialog->HasTake());
    EXPECT_DOUBLE_EQ(dialog->GetTake().seconds(), 60.0);
    EXPECT_TRUE(dialog->GetStatus().StartsWith("The take reached 60 s")) << dialog->GetStatus();
}

TEST_F(RecordWindowTest, CountInWaitsASecondBeforeTheTakeStarts) {
    RecordDialog* dialog = Open();
    Press(dialog, RecordDialog::ID_COUNT_IN);
    const auto t0 = std::chrono::steady_clock::now();
    Press(dialog, RecordDialog::ID_RECORD);
    EXPECT_TRUE(dialog->IsCountingIn());
    EXPECT_FALSE(dialog->IsRecording());
    EXPECT_EQ(dialog->GetRecordLabel(), "Stop");
    ASSERT_TRUE(WaitFor([&] { return dialog->IsRecording(); }));
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 0.95);
    Press(dialog, RecordDialog::ID_RECORD);
    EXPECT_FALSE(dialog->IsRecording());
}

TEST_F(RecordWindowTest, OnlySamplesNotYetRecordedSkipsChangedOnesAndTheListJumps) {
    // Sample 2 was replaced by hand before: it counts as recorded.
    fixtures::write_file(voice_folder::sample_path(base, 2), gui::WavTone(0.4, 900));
    RecordDialog* dialog = Open();
    auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(RecordDialog::ID_SAMPLE_LIST));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 110u);
    EXPECT_TRUE(list->GetString(1).EndsWith("(recorded)")) << list->GetString(1);

    Press(dialog, RecordDialog::ID_ONLY_NOT_RECORDED);
    Press(dialog, RecordDialog::ID_NEXT);
    EXPECT_EQ(dialog->GetSession().Current(), 3);
    Press(dialog, RecordDialog::ID_PREVIOUS);
    EXPECT_EQ(dialog->GetSession().Current(), 1);

    list->SetSelection(39);
    wxCommandEvent chosen(wxEVT_LISTBOX, RecordDialog::ID_SAMPLE_LIST);
    chosen.SetEventObject(list);
    chosen.SetInt(39);
    list->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(dialog->GetSession().Current(), 40);
    EXPECT_EQ(dialog->GetProgress(), "Sample 40 of 110, 0 recorded in this session");
    EXPECT_EQ(dialog->GetSampleText(), frame->GetDocument().Language()->SampleText(39));
}

TEST_F(RecordWindowTest, ATakeShowsTheRoomsNoiseAndReduceBackgroundNoiseIsRemembered) {
    // A word in a room whose noise is at -50 dBFS.
    const int rate = capture_input::kRate;
    Hear(takes::take(rate, takes::word(rate, -14), takes::Room::White, -50, 0.4, 0.5));
    // The level of the first 20 ms of sample n: the room kept before the word.
    auto room_before_word = [&](long n) {
        audio_files::Decoded d;
        EXPECT_TRUE(audio_files::read(voice_folder::sample_path(base, n), d));
        return 20 * std::log10(takes::rms_of(d.samples, 0, size_t(0.020 * d.rate)) + 1e-12);
    };
    RecordDialog* dialog = Open();
    EXPECT_EQ(dialog->GetRoomNoise(), "");
    EXPECT_FALSE(dialog->GetReduceNoise());
    RecordFor(dialog, 1.2);
    ASSERT_TRUE(dialog->HasTake()) << dialog->GetStatus();
    EXPECT_EQ(dialog->GetRoomNoise(), "Room noise -50 dBFS");
    Press(dialog, RecordDialog::ID_KEEP);

    // The same take again, for sample 2, with the noise reduced.
    Press(dialog, RecordDialog::ID_REDUCE_NOISE);
    EXPECT_TRUE(dialog->GetReduceNoise());
    RecordFor(dialog, 1.2);
    Press(dialog, RecordDialog::ID_KEEP);
    EXPECT_EQ(dialog->GetSession().Current(), 3);
    // Right before the word the reduction is only opening; between words it goes deeper.
    EXPECT_LT(room_before_word(2), room_before_word(1) - 6);

    // A window opened later starts with the option as it was left.
    Menu(ID_CLOSE);
    dialog = Open();
    EXPECT_TRUE(dialog->GetReduceNoise());
    Press(dialog, RecordDialog::ID_REDUCE_NOISE);
    Menu(ID_CLOSE);
    EXPECT_FALSE(Open()->GetReduceNoise());
}

}  // namespace
