// Loading a sample set into every view of the main window.
#include "gui/main_frame.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "voice/revert_sample.h"
#include "gui/check_window.h"
#include "voice/identify.h"
#include "lang/language.h"
#include "gui/user_sentence_list.h"
#include "gui/vpm_sentence_list.h"
#include "gui/sample_list.h"
#include "io/byte_source.h"
#include "voice/names.h"

#if defined(TEMBRIX_GTK_LABELS) && defined(__WXGTK__)
#include <gtk/gtk.h>
#endif

namespace {
// Shows `text` on a sample button as it is ("&" included). GTK builds a new label
// widget at every button label change, which made loading 135 labels take tens
// of milliseconds; the button's own label widget takes the text instead.
void set_button_text(wxButton* button, const wxString& text) {
#if defined(TEMBRIX_GTK_LABELS) && defined(__WXGTK__)
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(button->GetHandle()));
    if (child && GTK_IS_LABEL(child)) {
        button->wxControl::SetLabel(wxControl::EscapeMnemonics(text));  // what GetLabel() answers
        gtk_label_set_text(GTK_LABEL(child), text.utf8_str());
        return;
    }
#endif
    button->SetLabelText(text);
}
}  // namespace

bool Tembrix::LoadSampleSet(const wxString& base) {
    wxString title = "Tembrix";
    // The recording window belongs to the voice it was opened on.
    CloseRecordDialog();
    Freeze();

    // An empty base (Close) names no set: "_000.bin" would be read from the current folder.
    m_language = nullptr;
    m_langIdLanguage = nullptr;
    if (!base.empty()) {
        if (auto image = FileSource::Open(header_image_path(base))) {
            Result described;
            m_language = identify_voice(*image, &m_langIdLanguage, base, m_catalogue, &described);
            if (!described) wxLogError("Unable to write the language description: %s", message_of(described));
        }
    }

    int labelled = 0;
    if (m_language) {
        m_sampleBase = base;
        // A language of the user's configuration may have more samples than the
        // Play page has buttons; those samples get none.
        labelled = std::min<int>(m_language->SampleCount, kSampleButtons);
        for (int i = 0; i < labelled; ++i)
            SetSampleButton(i, wxString::Format("%03d - ", i + 1) + m_language->SampleText(i),
                            wxFileExists(sample_file_path(m_sampleBase, i + 1)));
        title << " - " << wxFileName(m_sampleBase).GetName() << " - " << m_language->Name;
        if (m_langIdLanguage && m_langIdLanguage != m_language)
            title << " - Lang ID: " << m_langIdLanguage->Name;
    }
    SetTitle(title);
    for (int i = labelled; i < kSampleButtons; ++i)
        SetSampleButton(i, wxString::Format("%03d - Sample is not available !!", i + 1), false);

    m_sampleList->SetVoice(m_sampleBase, m_language);
    m_userSentences->SetVoice(m_sampleBase, m_language);
    m_vpmSentences->SetVoice(m_sampleBase, m_language);
    RebuildFilterChoice();
    ShowSampleStates();
    UpdateMenus();

    Thaw();
    return m_language != nullptr;
}

void Tembrix::SetSampleButton(int index, const wxString& label, bool enable) {
    wxButton* button = m_sampleButtons[size_t(index)];
    // Sample texts come from configuration files: an "&" is text, not a mnemonic.
    set_button_text(button, label);
    button->Enable(enable);
    button->Refresh();
}

void Tembrix::ShowSampleStates() {
    std::vector<bool> changed(size_t(SampleCount()), false);
    if (m_language)
        for (long n : changed_samples(m_sampleBase))
            if (size_t(n) <= changed.size()) changed[size_t(n - 1)] = true;

    const int labelled = std::min<int>(int(changed.size()), kSampleButtons);
    for (int i = 0; i < kSampleButtons; ++i) {
        wxButton* button = m_sampleButtons[size_t(i)];
        const bool bold = i < labelled && changed[size_t(i)];
        // A replace may bring a missing sample, an Undo take it away again.
        if (i < labelled) button->Enable(wxFileExists(sample_file_path(m_sampleBase, i + 1)));
        if (bold != (button->GetFont().GetWeight() >= wxFONTWEIGHT_BOLD)) {
            wxFont font = button->GetFont();
            font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
            button->SetFont(font);
        }
    }
    m_changed = std::move(changed);
    m_sampleList->SetChanged(m_changed);

    if (m_checkWindow && m_checkWindow->IsShown()) {
        if (m_language)
            m_checkWindow->ShowVoice(m_sampleBase, m_language);
        else
            m_checkWindow->Hide();
    }
}

void Tembrix::RebuildFilterChoice() {
    // Entry k (k >= 1) stands for entry k - 1 of the used-sample list.
    wxArrayString items;
    items.Add("Show all sentences");
    if (m_language)
        for (int index : m_vpmSentences->GetUsedSamples())
            items.Add(wxString::Format("%03d: ", index + 1) + m_language->SampleText(index));
    m_filterChoice->Clear();
    m_filterChoice->Append(items);
    m_filterChoice->SetSelection(0);
}

bool Tembrix::OpenExtractedFile(const wxString& path) {
    Freeze();
    wxString base;
    const bool loaded = sample_base_of_extracted(path, base) && LoadSampleSet(base);
    Thaw();
    return loaded;
}

void Tembrix::UpdateMenus() {
    wxMenuBar* bar = GetMenuBar();
    const bool loaded = m_language != nullptr;
    bar->Enable(ID_CLOSE, loaded);
    bar->Enable(ID_SAVE_AS, loaded);
    const bool sample = GetCurrentSample() > 0;
    bar->Enable(ID_REPLACE_SAMPLE, sample);
    bar->Enable(ID_REVERT_SAMPLE, sample && can_revert(m_sampleBase));
    bar->Enable(ID_UNDO, loaded && m_history.CanUndo(m_sampleBase));
    bar->SetHelpString(ID_UNDO, loaded ? m_history.UndoLabel(m_sampleBase) : wxString());
    bar->Enable(ID_CHECK_VOICE, loaded);
    bar->Enable(ID_RECORD_SAMPLES, loaded);
}
