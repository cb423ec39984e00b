// The file commands: Open (import of a voice file or an extracted set), Close,
// Save as (export) and Change language ID.
#include "ui/main_frame.h"

#include "lang/choose_language.h"
#include "ui/dialog_service.h"
#include "voice/export.h"
#include "voice/import.h"
#include "voice/lang_id.h"
#include "voice/names.h"

namespace {
const char kOpenTitle[] = "Open a Voice file or an extracted Wave file";
const char kOpenWildcard[] =
    "All (*.vpm, *.bin)|*.vpm;*.bin|Voice files (*.vpm)|*.vpm|Wave files (*.wav)|*.wav;*.bin";
const char kVoiceWildcard[] = "Voice files (*.vpm)|*.vpm";
const char kSaveTitle[] = "Save to...";
const char kSelectVoiceTitle[] = "Select a Voice file";
const char kLangIdCaption[] = "LangID hack...";
const char kLangIdMessage[] = "Please choose a language ID for this voice";

// Asks for a language and writes its LangId into `target`'s byte 18. The status
// text of the outcome; empty when the user chose none, which changes nothing.
wxString change_language_of(DialogService& dialogs, const language_list_t& catalogue, const wxString& target) {
    const language_t* language = choose_language(dialogs, catalogue, kLangIdMessage, kLangIdCaption);
    if (!language) return {};
    return change_language_id(target, *language).message;
}

void show_status(wxFrame* frame, const wxString& text) {
    if (!text.empty()) frame->SetStatusText(text, 0);
}
}  // namespace

void Tembrix::OnOpen(wxCommandEvent&) {
    const wxString path = m_dialogs.PickOpenFile(nullptr, kOpenTitle, kOpenWildcard);
    if (path.empty()) return;
    if (has_extension(path, ".vpm"))
        ImportVoice(path);
    else if (has_extension(path, ".wav") || has_extension(path, ".bin"))
        OpenExtractedFile(path);
}

void Tembrix::ImportVoice(const wxString& path) {
    int frozen = 0;
    ImportObserver observer;
    observer.status = [this](const wxString& text) { SetStatusText(text, 0); };
    observer.beginWrite = [this, &frozen] { Freeze(); ++frozen; };
    observer.endWrite = [this, &frozen] {
        if (frozen > 0) { Thaw(); --frozen; }
    };
    const ImportResult result = import_voice(path, observer);
    while (frozen > 0) { Thaw(); --frozen; }

    // The last status text stays, whatever the outcome; failures change nothing
    // else, so the views and the sample base path keep showing the previous set.
    if (!result.message.empty()) SetStatusText(result.message, 0);
    if (result.ok()) {
        m_sampleBase = result.sampleBase;
        LoadSampleSet(m_sampleBase);
    }
}

void Tembrix::OnClose(wxCommandEvent&) { LoadSampleSet(""); }

void Tembrix::OnSaveAs(wxCommandEvent&) {
    // The menu item is disabled too; a command sent all the same does nothing.
    if (!m_language) return;
    const wxString target = m_dialogs.PickSaveFile(nullptr, kSaveTitle, kVoiceWildcard);
    if (target.empty()) return;
    // The export shows its own texts as it goes: "Exporting VPM file...", then Done! or Failed.
    export_voice(m_sampleBase, *m_language, target, [this](const wxString& text) { SetStatusText(text, 0); });
}

void Tembrix::OnChangeLangId(wxCommandEvent&) {
    if (m_language) {
        show_status(this, change_language_of(m_dialogs, m_catalogue, header_image_path(m_sampleBase)));
        // Whatever happened, the views show the header image as it is now.
        LoadSampleSet(m_sampleBase);
        return;
    }
    const wxString voice = m_dialogs.PickOpenFile(nullptr, kSelectVoiceTitle, kVoiceWildcard);
    if (voice.empty()) return;
    show_status(this, change_language_of(m_dialogs, m_catalogue, voice));
}
