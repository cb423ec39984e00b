// Loading a sample set into every view of the main window.
#include "gui/main_frame.h"

#include <algorithm>
#include <optional>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "gui/check_window.h"
#include "gui/sample_list.h"
#include "gui/user_sentence_list.h"
#include "gui/vpm_sentence_list.h"
#include "lang/language.h"
#include "voice/identify.h"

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
    // An empty base (Close) names no set: "_000.bin" would be read from the current folder.
    // A header image that cannot be read, or is malformed, opens no set either.
    std::optional<VoiceSet> opened;
    std::optional<VoiceSet> unknown;
    if (!base.empty()) {
        if (Expected<VoiceSet> set = VoiceSet::Load(base, m_catalogue)) {
            const Result described = describe_unknown_voice(*set);
            if (!described) wxLogError(_("Unable to write the language description: %s"), message_of(described));
            // A voice the catalogue does not know is not opened: its samples have no texts.
            // The info bar says why, and what to do.
            if (set->Language())
                opened = std::move(*set);
            else
                unknown = std::move(*set);
        }
    }
    const bool shown = ShowVoiceSet(std::move(opened));
    ShowUnknownVoice(std::move(unknown));
    return shown;
}

bool Tembrix::ShowVoiceSet(std::optional<VoiceSet> opened) {
    wxString title = "Tembrix";
    // The recording and speaking windows belong to the voice they were opened on.
    CloseRecordDialog();
    CloseSpeakDialog();
    Freeze();
    if (opened)
        m_document.Open(std::move(*opened));
    else
        m_document.Close();

    int labelled = 0;
    if (const VoiceSet* set = m_document.Set()) {
        const language_t* language = set->Language();
        // A language of the user's configuration may have more samples than the
        // Play page has buttons; those samples get none.
        labelled = std::min<int>(language->SampleCount, kSampleButtons);
        for (int i = 0; i < labelled; ++i)
            SetSampleButton(i, wxString::Format("%03d - ", i + 1) + language->SampleText(i),
                            wxFileExists(set->SamplePath(i + 1)));
        title << " - " << wxFileName(set->SampleBase()).GetName() << " - " << language->Name;
        if (set->LangIdLanguage() && set->LangIdLanguage() != language)
            title << " - " << wxString::Format(_("Lang ID: %s"), set->LangIdLanguage()->Name);
    }
    SetTitle(title);
    for (int i = labelled; i < kSampleButtons; ++i)
        SetSampleButton(i, wxString::Format(_("%03d - Sample is not available !!"), i + 1), false);

    m_sampleList->SetVoice(m_document.Set());
    m_userSentences->SetVoice(m_document.Set());
    m_vpmSentences->SetVoice(m_document.Set());
    RebuildFilterChoice();
    ShowSampleStates();
    UpdateMenus();

    Thaw();
    return m_document.Set() != nullptr;
}

void Tembrix::SetSampleButton(int index, const wxString& label, bool enable) {
    wxButton* button = m_sampleButtons[size_t(index)];
    // Sample texts come from configuration files: an "&" is text, not a mnemonic.
    set_button_text(button, label);
    button->Enable(enable);
    button->Refresh();
}

void Tembrix::ShowSampleStates() {
    const VoiceSet* set = m_document.Set();
    const std::vector<bool>& changed = m_document.ChangedSamples();
    const int labelled = std::min<int>(int(changed.size()), kSampleButtons);
    for (int i = 0; i < kSampleButtons; ++i) {
        wxButton* button = m_sampleButtons[size_t(i)];
        const bool bold = i < labelled && changed[size_t(i)];
        // A replace may bring a missing sample, an Undo take it away again.
        if (set && i < labelled) button->Enable(wxFileExists(set->SamplePath(i + 1)));
        if (bold != (button->GetFont().GetWeight() >= wxFONTWEIGHT_BOLD)) {
            wxFont font = button->GetFont();
            font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
            button->SetFont(font);
        }
    }
    m_sampleList->SetChanged(changed);

    if (m_checkWindow && m_checkWindow->IsShown()) {
        if (set)
            m_checkWindow->ShowVoice();
        else
            m_checkWindow->Hide();
    }
}

void Tembrix::RebuildFilterChoice() {
    // Entry k (k >= 1) stands for entry k - 1 of the set's used samples (OnFilter).
    wxArrayString items;
    items.Add(_("Show all sentences"));
    if (const VoiceSet* set = m_document.Set())
        for (int index : set->Sentences().UsedSamples())
            items.Add(wxString::Format("%03d: ", index + 1) + set->Language()->SampleText(index));
    m_filterChoice->Clear();
    m_filterChoice->Append(items);
    m_filterChoice->SetSelection(0);
}

void Tembrix::UpdateMenus() {
    wxMenuBar* bar = GetMenuBar();
    const bool loaded = m_document.Set() != nullptr;
    bar->Enable(ID_CLOSE, loaded);
    bar->Enable(ID_SAVE_AS, loaded);
    bar->Enable(ID_EXTRACT_AGAIN, loaded && !m_document.Set()->OriginalVoicePath().empty());
    const bool sample = GetCurrentSample() > 0;
    bar->Enable(ID_REPLACE_SAMPLE, sample);
    // Only a sample that differs from the voice file has something to take back.
    bar->Enable(ID_REVERT_SAMPLE, sample && m_document.IsSampleChanged(GetCurrentSample()) && m_document.CanRevert());
    bar->Enable(ID_UNDO, m_document.CanUndo());
    bar->SetHelpString(ID_UNDO, m_document.UndoLabel());
    bar->SetLabel(ID_UNDO, undo_label(m_document.UndoLabel()));
    bar->Enable(ID_CHECK_VOICE, loaded);
    bar->Enable(ID_RECORD_SAMPLES, loaded);
    bar->Enable(ID_SPEAK_SAMPLES, loaded && m_document.Language());
}
