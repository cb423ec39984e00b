// Edit > Speak samples...: the speaking window, one at a time, belonging to the voice
// shown; and the recording window's Speak, which uses the same settings.
#include <wx/app.h>

#include "gui/main_frame.h"
#include "gui/record_dialog.h"
#include "gui/sample_list.h"
#include "gui/speak_dialog.h"
#include "gui/user_sentence_list.h"
#include "lang/language.h"
#include "speech/speech_languages.h"
#include "voice/voice_set.h"

void Tembrix::OnSpeakSamples(wxCommandEvent&) { OpenSpeakDialog(); }

SpeechStore Tembrix::GetSpeechStore() const {
    SpeechStore store;
    store.config = m_userSentences->GetConfig();
    store.path = m_userSentences->GetConfigPath();
    UserSentenceList* list = m_userSentences;
    store.save = [list] { list->SaveConfig(); };
    return store;
}

SpeakDialog* Tembrix::OpenSpeakDialog() {
    const VoiceSet* set = m_document.Set();
    // The texts to speak are the language's: a voice the catalogue does not know has none.
    language_t* language = set && set->Language() ? m_catalogue.find(set->Language()->key) : nullptr;
    if (!language) return nullptr;
    if (!GetSpeakDialog()) {
        std::vector<long> selected;
        for (long row = m_sampleList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
             row = m_sampleList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            selected.push_back(row + 1);
        const long current = GetCurrentSample();
        if (selected.empty() && current > 0) selected.push_back(current);
        m_speakDialog = new SpeakDialog(this, m_document, *language, GetSpeechStore(),
                                        current > 0 ? current : 1, selected);
    }
    m_speakDialog->Show();
    m_speakDialog->Raise();
    return GetSpeakDialog();
}

SpeakDialog* Tembrix::GetSpeakDialog() const {
    // A closed window lives on until the next idle time; it is gone already for us.
    wxDialog* dialog = m_speakDialog.get();
    if (!dialog || dialog->IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(dialog)))
        return nullptr;
    return static_cast<SpeakDialog*>(dialog);
}

void Tembrix::CloseSpeakDialog() {
    if (SpeakDialog* dialog = GetSpeakDialog()) dialog->Close(true);
}

std::function<Result(long, AudioFrames&)> Tembrix::RecordingSpeaker() {
    return [this](long n, AudioFrames& out) -> Result {
        const VoiceSet* set = m_document.Set();
        const language_t* language = set ? set->Language() : nullptr;
        if (!language) return fail(Failure::Refused, wxString(), _("the voice's language is not known, so it has no texts"));
        const wxString text = language->SampleText(n - 1);
        if (text.empty())
            return fail(Failure::Refused, wxString(),
                        wxString::Format(_("sample %03ld has no text to speak; give it one in Speak samples"), n));
        return speak_text(stored_speech_engine(GetSpeechStore(), *language), text,
                          speech_language(language->key).tag, out);
    };
}
