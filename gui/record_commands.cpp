// Edit > Record samples...: the recording window, one at a time, belonging to the voice shown.
#include "gui/main_frame.h"

#include <wx/app.h>

#include "gui/record_dialog.h"

void Tembrix::OnRecordSamples(wxCommandEvent&) { OpenRecordDialog(); }

RecordDialog* Tembrix::OpenRecordDialog() {
    if (!m_document.Set()) return nullptr;
    if (!GetRecordDialog()) {
        // Start on the sample the Edit menu's commands would act on, if any.
        const long current = GetCurrentSample();
        auto* dialog = new RecordDialog(this, m_document, current > 0 ? current : 1, m_dialogs);
        dialog->SetSpeaker(RecordingSpeaker());
        m_recordDialog = dialog;
    }
    m_recordDialog->Show();
    m_recordDialog->Raise();
    return GetRecordDialog();
}

RecordDialog* Tembrix::GetRecordDialog() const {
    // A closed window lives on until the next idle time; it is gone already for us.
    wxDialog* dialog = m_recordDialog.get();
    if (!dialog || dialog->IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(dialog)))
        return nullptr;
    return static_cast<RecordDialog*>(dialog);
}

void Tembrix::CloseRecordDialog() {
    if (RecordDialog* dialog = GetRecordDialog()) dialog->Close(true);
}
