// Edit > Record samples... and Edit > Speak samples...: the recording and speaking
// windows, one of each at a time, belonging to the voice shown; and the recording
// window's Speak, which uses the speaking window's settings.
#include <functional>
#include <wx/translation.h>

#include "convert/audio_frames.h"
#include "gui/command_registry.h"
#include "gui/commands/commands.h"
#include "gui/editor_context.h"
#include "gui/editor_window.h"
#include "gui/ids.h"
#include "gui/record_dialog.h"
#include "gui/speak_dialog.h"
#include "lang/language.h"
#include "speech/speech_languages.h"
#include "voice/voice_set.h"

namespace {

// What the recording window's Speak says for a sample: its text with the speech settings.
RecordDialog::Speaker recording_speaker(EditorContext& context) {
    return [&context](long n, AudioFrames& out) -> Result {
        const VoiceSet* set = context.Document().Set();
        const language_t* language = set ? set->Language() : nullptr;
        if (!language) return fail(Failure::Refused, wxString(), _("the voice's language is not known, so it has no texts"));
        const wxString text = language->SampleText(n - 1);
        if (text.empty())
            return fail(Failure::Refused, wxString(),
                        wxString::Format(_("sample %03ld has no text to speak; give it one in Speak samples"), n));
        return speak_text(context.Settings().SpeechSettings(*language), text, speech_language(language->key).tag, out);
    };
}

void open_record_window(CommandContext& c) {
    SingleWindow<RecordDialog>& slot = c.window.Children().record;
    if (!slot.Get()) {
        // Start on the sample the Edit menu's commands would act on, if any.
        const long current = c.window.GetCurrentSample();
        auto* dialog = new RecordDialog(c.window.Window(), c.editor, current > 0 ? current : 1);
        dialog->SetSpeaker(recording_speaker(c.editor));
        slot.Set(dialog);
    }
    slot.Get()->Show();
    slot.Get()->Raise();
}

// The texts to speak are the language's: a voice the catalogue does not know has none.
bool can_speak(const CommandContext& c) { return c.editor.Document().Language() != nullptr; }

void open_speak_window(CommandContext& c) {
    SingleWindow<SpeakDialog>& slot = c.window.Children().speak;
    if (!slot.Get()) {
        std::vector<long> selected = c.window.SelectedSamples();
        const long current = c.window.GetCurrentSample();
        if (selected.empty() && current > 0) selected.push_back(current);
        slot.Set(new SpeakDialog(c.window.Window(), c.editor, *c.editor.Document().Language(), current > 0 ? current : 1,
                                 selected));
    }
    slot.Get()->Show();
    slot.Get()->Raise();
}
}  // namespace

void register_window_commands(CommandRegistry& registry) {
    registry.Add(Command(ID_RECORD_SAMPLES, "edit.record-samples", wxTRANSLATE("Rec&ord samples..."))
                     .Accel("Ctrl+Shift+R")
                     .InMenu(MenuPlace::Edit, 50)
                     .EnabledWhen([](const CommandContext& c) { return c.editor.Document().Set() != nullptr; })
                     .Runs(open_record_window));
    registry.Add(Command(ID_SPEAK_SAMPLES, "edit.speak-samples", wxTRANSLATE("S&peak samples..."))
                     .InMenu(MenuPlace::Edit, 60)
                     .EnabledWhen(can_speak)
                     .Runs(open_speak_window));
}
