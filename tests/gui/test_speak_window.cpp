// The speaking window and the recording window's Speak: events sent straight to
// their controls, on a German voice whose samples are tones.
#include <wx/fileconf.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "config/configuration.h"
#include "gui/speak_dialog.h"
#include "lang/language.h"
#include "record_fixtures.h"

namespace {

class SpeakWindowTest : public RecordWindowTest {
protected:
    SpeakDialog* OpenSpeak(std::initializer_list<long> selected) {
        EXPECT_TRUE(frame->LoadSampleSet(base));
        Menu(ID_SPEAK_SAMPLES);
        SpeakDialog* dialog = frame->GetSpeakDialog();
        EXPECT_NE(dialog, nullptr);
        if (dialog) dialog->SelectSamples(selected);
        return dialog;
    }

    gui::DiskAudio audio{tmp};  // where Preview plays
};

TEST_F(SpeakWindowTest, PreviewWritesNothingAndSpeakIsOneUndoStep) {
    SpeakDialog* dialog = OpenSpeak({2, 3});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetEngine().espeak.voice, "gmw/de");  // the language's own voice
    const auto before = Folder();
    dialog->SetSample(3);
    dialog->Preview();
    ASSERT_FALSE(dialog->GetPreview().empty()) << dialog->GetStatus();
    EXPECT_EQ(Folder(), before);
    // What was played is the sample as Speak would write it.
    fixtures::write_file(tmp / "preview.wav", dialog->GetPreview());
    const std::vector<int16_t> heard = gui::Decoded(tmp / "preview.wav");
    EXPECT_TRUE(WaitFor([&] { return audio.Holds(heard); }, 10000));

    dialog->Speak();
    EXPECT_EQ(dialog->GetStatus(), "2 samples spoken.");
    const auto after = Folder();
    for (long n = 1; n <= 110; ++n) {
        const std::string path = voice_folder::sample_path(base, n);
        EXPECT_EQ(after.at(path) != before.at(path), n == 2 || n == 3) << n;
    }
    EXPECT_TRUE(frame->GetDocument().IsSampleChanged(2));
    EXPECT_EQ(frame->GetDocument().UndoLabel(), "Speak 2 samples");
    Menu(ID_UNDO);
    EXPECT_EQ(Folder(), before);
    // The window belongs to the voice it was opened on.
    Menu(ID_CLOSE);
    EXPECT_EQ(frame->GetSpeakDialog(), nullptr);
}

TEST_F(SpeakWindowTest, ACorrectedTextIsSpokenAndKeptInConfigIni) {
    SpeakDialog* dialog = OpenSpeak({});
    ASSERT_NE(dialog, nullptr);
    language_t* german = TestCatalogue().find("de");
    const wxString old = german->SampleText(3);
    dialog->SetSample(4);
    static_cast<wxTextCtrl*>(dialog->FindWindow(SpeakDialog::ID_TEXT))->ChangeValue("Achte genau");
    dialog->SetSample(5);  // leaving the sample keeps its text
    EXPECT_EQ(german->SampleText(3), "Achte genau");
    std::string saved;
    ASSERT_TRUE(read_config_text(ConfigPath(), saved).ok());
    EXPECT_NE(saved.find("Sample_004=Achte genau"), std::string::npos) << saved;
    german->sample_texts.set(3, old);  // the catalogue is shared by every test
}

TEST_F(SpeakWindowTest, TheRecordingWindowSpeaksATakeToKeep) {
    RecordDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const auto before = Sample(1);
    Press(dialog, RecordDialog::ID_SPEAK);
    ASSERT_TRUE(dialog->HasTake()) << dialog->GetStatus();
    EXPECT_EQ(Sample(1), before);  // only Keep writes
    Press(dialog, RecordDialog::ID_KEEP);
    EXPECT_NE(Sample(1), before);
    EXPECT_TRUE(frame->GetDocument().CanUndo());
}

}  // namespace
