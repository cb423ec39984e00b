// The recording window's tests: a German voice whose samples are tones, with the
// voice file beside its work folder (so samples show as changed), and the
// "microphone" of SDL's disk driver.
#pragma once
#include <wx/button.h>
#include <wx/checkbox.h>

#include "gui/record_dialog.h"
#include "gui_fixtures.h"
#include "support/capture_input.h"
#include "support/voice_folder.h"
#include "wx_test_support.h"

class RecordWindowTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        fixtures::Voice voice = gui::GermanVoice();
        for (size_t k = 0; k < voice.samples.size(); ++k) voice.samples[k] = gui::WavTone(0.3, 200.0 + 20.0 * double(k));
        base = voice_folder::make(tmp, voice, "German");
        input = tmp / "microphone.raw";
        // A word: silence, half a second of tone, silence; then the driver goes on with silence.
        Hear(capture_input::joined(
            {capture_input::silence(0.25), capture_input::tone(0.5, 440, 0.5), capture_input::silence(0.25)}));
    }
    void TearDown() override {
        unsetenv("SDL_DISKAUDIOFILEIN");
        unsetenv("SDL_DISKAUDIODELAY");
        FrameTest::TearDown();
    }

    // What the microphone hears from the next take on; `paced` keeps real time.
    void Hear(const capture_input::Take& take, bool paced = true) {
        capture_input::write(input, take);
        capture_input::use(input, paced);
    }

    RecordDialog* Open() {
        EXPECT_TRUE(frame->LoadSampleSet(base));
        Menu(ID_RECORD_SAMPLES);
        RecordDialog* dialog = frame->GetRecordDialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // A button or box of the recording window, as a click sends it.
    void Press(RecordDialog* dialog, int id) {
        wxWindow* control = dialog->FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        ASSERT_TRUE(control->IsEnabled()) << "disabled: " << control->GetLabel();
        const bool box = dynamic_cast<wxCheckBox*>(control) != nullptr;
        if (box) static_cast<wxCheckBox*>(control)->SetValue(!static_cast<wxCheckBox*>(control)->GetValue());
        wxCommandEvent event(box ? wxEVT_CHECKBOX : wxEVT_BUTTON, id);
        event.SetEventObject(control);
        if (box) event.SetInt(static_cast<wxCheckBox*>(control)->GetValue());
        control->GetEventHandler()->ProcessEvent(event);
    }

    // Record, let the take run `seconds`, Stop.
    void RecordFor(RecordDialog* dialog, double seconds) {
        Press(dialog, RecordDialog::ID_RECORD);
        ASSERT_TRUE(dialog->IsRecording()) << dialog->GetStatus();
        ASSERT_TRUE(WaitFor([&] { return dialog->GetTakeSeconds() >= seconds; }, 10000));
        Press(dialog, RecordDialog::ID_RECORD);
        ASSERT_FALSE(dialog->IsRecording());
    }

    std::map<std::string, fixtures::Bytes> Folder() const { return voice_folder::snapshot(tmp / "German"); }
    fixtures::Bytes Sample(long n) const { return fixtures::read_file(voice_folder::sample_path(base, n)); }

    std::string base;
    std::string input;
};
