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
    // A header image that cannot be read, or is malformed, opens nothing: the status
    // line says why, and the voice shown stays.
    std::optional<VoiceSet> opened;
    std::optional<VoiceSet> unknown;
    if (!base.empty()) {
        Expected<VoiceSet> set = VoiceSet::Load(base, m_context->Catalogue());
        if (!set) {
            ShowStatus(wxString::Format(_("Nothing opened: %s"), message_of(set.error())));
            return false;
        }
        const Result described = describe_unknown_voice(*set);
        if (!described) wxLogError(_("Unable to write the language description: %s"), message_of(described));
        // A voice the catalogue does not know is not opened: its samples have no texts.
        // The info bar says why, and what to do.
        if (set->Language())
            opened = std::move(*set);
        else
            unknown = std::move(*set);
    }
    const bool shown = ShowVoiceSet(std::move(opened));
    ShowUnknownVoice(std::move(unknown));
    return shown;
}

bool Tembrix::ShowVoiceSet(std::optional<VoiceSet> opened) {
    wxString title = "Tembrix";
    // The recording and speaking windows belong to the voice they were opened on.
    m_children.record.Close();
    m_children.speak.Close();
    Freeze();
    VoiceDocument& document = GetDocument();
    if (opened)
        document.Open(std::move(*opened));
    else
        document.Close();

    int labelled = 0;
    if (const VoiceSet* set = document.Set()) {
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

    m_sampleList->SetVoice(document.Set());
    m_userSentences->SetVoice(document.Set());
    m_vpmSentences->SetVoice(document.Set());
    RebuildFilterChoice();
    ShowSampleStates();
    UpdateMenus();

    Thaw();
    return document.Set() != nullptr;
}

void Tembrix::SetSampleButton(int index, const wxString& label, bool enable) {
    wxButton* button = m_sampleButtons[size_t(index)];
    // Sample texts come from configuration files: an "&" is text, not a mnemonic.
    set_button_text(button, label);
    button->Enable(enable);
    button->Refresh();
}

void Tembrix::ShowSampleStates() {
    const VoiceSet* set = GetDocument().Set();
    const std::vector<bool>& changed = GetDocument().ChangedSamples();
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

    CheckWindow* check = m_children.check;
    if (check && check->IsShown()) {
        if (set)
            check->ShowVoice();
        else
            check->Hide();
    }
}

void Tembrix::RebuildFilterChoice() {
    // Entry k (k >= 1) stands for entry k - 1 of the set's used samples (OnFilter).
    wxArrayString items;
    items.Add(_("Show all sentences"));
    if (const VoiceSet* set = GetDocument().Set())
        for (int index : set->Sentences().UsedSamples())
            items.Add(wxString::Format("%03d: ", index + 1) + set->Language()->SampleText(index));
    m_filterChoice->Clear();
    m_filterChoice->Append(items);
    m_filterChoice->SetSelection(0);
}
