// The File menu: Open (import of a voice file or an extracted set) and Close.
#include "ui/main_frame.h"

#include "ui/dialog_service.h"
#include "voice/import.h"
#include "voice/names.h"

namespace {
const char kOpenTitle[] = "Open a Voice file or an extracted Wave file";
const char kOpenWildcard[] =
    "All (*.vpm, *.bin)|*.vpm;*.bin|Voice files (*.vpm)|*.vpm|Wave files (*.wav)|*.wav;*.bin";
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

// Save as and Change language ID arrive with the export and language ID commands.
void Tembrix::OnSaveAs(wxCommandEvent&) {}

void Tembrix::OnChangeLangId(wxCommandEvent&) {}
