// The sample commands: the context menu of Play buttons and sample rows, Replace,
// Revert, Undo, Check voice and drops; each change of sample files goes through the document.
#include "gui/main_frame.h"

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/control.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "convert/replace_sample.h"
#include "edit/dropped_files.h"
#include "edit/edit_texts.h"
#include "gui/check_window.h"
#include "gui/dialog_service.h"
#include "gui/sample_list.h"

namespace {
const char kReplaceTitle[] = wxTRANSLATE("Replace sample %03ld with...");
// What libsndfile reads.
// TRANSLATORS: a file dialog's filter: translate only the two names before "(", keep the rest as it is
const char kAudioWildcard[] = wxTRANSLATE(
    "Audio files (*.wav, *.aiff, *.flac, *.ogg, *.opus, *.mp3)|"
    "*.wav;*.aif;*.aiff;*.aifc;*.flac;*.ogg;*.oga;*.opus;*.mp3|All files (*)|*");
const char kDropCaption[] = wxTRANSLATE("Dropped files");
constexpr int kEditPage = 1;
}  // namespace

long Tembrix::SampleCount() const {
    const VoiceSet* set = m_document.Set();
    return set ? set->SampleCount() : 0;
}

long Tembrix::GetCurrentSample() const {
    if (!m_document.Set()) return 0;
    if (m_notebook->GetSelection() == kEditPage) {
        const long row = m_sampleList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        if (row >= 0) return row + 1;
    }
    return m_lastButton <= SampleCount() ? m_lastButton : 0;
}

void Tembrix::OnSampleSelected(wxListEvent& event) {
    UpdateMenus();
    event.Skip();
}

void Tembrix::OnPageChanged(wxBookCtrlEvent& event) {
    UpdateMenus();
    event.Skip();
}

void Tembrix::OnMenuOpen(wxMenuEvent& event) {
    UpdateMenus();
    event.Skip();
}

void Tembrix::OnContextMenu(wxContextMenuEvent& event) {
    const int id = event.GetId();
    if (id < 1 || id > kSampleButtons || !dynamic_cast<wxButton*>(event.GetEventObject())) {
        event.Skip();
        return;
    }
    m_lastButton = id;
    ShowSampleMenu(id);
}

void Tembrix::OnSampleRightClick(wxListEvent& event) {
    if (event.GetIndex() >= 0) ShowSampleMenu(event.GetIndex() + 1);
}

void Tembrix::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool menuKey = key == WXK_MENU || key == WXK_WINDOWS_MENU ||
                         (key == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT);
    if (menuKey && ShowContextMenuOf(FindFocus())) return;
    event.Skip();
}

bool Tembrix::ShowContextMenuOf(wxWindow* focus) {
    if (!focus) return false;
    const int id = focus->GetId();
    if (id >= 1 && id <= kSampleButtons && focus == m_sampleButtons[size_t(id - 1)]) {
        m_lastButton = id;
        ShowSampleMenu(id);
        return true;
    }
    if (focus == m_sampleList) {
        long row = m_sampleList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        if (row < 0) row = m_sampleList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        if (row >= 0) ShowSampleMenu(row + 1);
        return row >= 0;
    }
    return false;
}

void Tembrix::ShowSampleMenu(long n) {
    if (n < 1 || n > SampleCount()) return;
    wxMenu menu;
    // TRANSLATORS: a sample's context menu: play it
    menu.Append(ID_PLAY_SAMPLE, _("Play"));
    // TRANSLATORS: a sample's context menu: replace it with an audio file
    menu.Append(ID_REPLACE_SAMPLE, _("Replace..."));
    menu.Append(ID_REVERT_SAMPLE, _("Revert to original"));
    menu.Enable(ID_REVERT_SAMPLE, m_document.IsSampleChanged(n) && m_document.CanRevert());
    const int chosen = m_dialogs.PopupMenu(this, menu);
    if (chosen != wxID_NONE) RunSampleCommand(chosen, n);
}

void Tembrix::OnSampleCommand(wxCommandEvent& event) { RunSampleCommand(event.GetId(), GetCurrentSample()); }

void Tembrix::RunSampleCommand(int id, long n) {
    if (n < 1 || n > SampleCount()) return;
    if (id == ID_PLAY_SAMPLE)
        PlaySample(int(n));
    else if (id == ID_REPLACE_SAMPLE)
        ReplaceSampleFromDialog(n);
    else if (id == ID_REVERT_SAMPLE)
        m_document.RevertSample(n).discard();  // the status line reports the outcome
}

void Tembrix::ReplaceSampleFromDialog(long n) {
    const wxString path = PickFileToOpen(FolderKind::Audio, wxString::Format(wxGetTranslation(kReplaceTitle), n),
                                         wxGetTranslation(kAudioWildcard), this);
    if (!path.empty()) m_document.ReplaceSampleFromFile(n, path).discard();  // reported in the status line
}

wxString undo_label(const wxString& what) {
    // A dropped file's name may hold an "&": text, not a mnemonic.
    // TRANSLATORS: the Edit menu's Undo, naming the step it takes back ("Drop of take.wav")
    return (what.empty() ? _("&Undo") : wxString::Format(_("&Undo %s"), wxControl::EscapeMnemonics(what))) +
           "\tCtrl+Z";
}

void Tembrix::OnUndo(wxCommandEvent&) {
    // Ctrl+Z in a text box is the box's own: the menu's accelerator comes first in GTK.
    if (auto* text = dynamic_cast<wxTextCtrl*>(FindFocus())) {
        if (text->CanUndo()) text->Undo();
        return;
    }
    m_document.UndoSampleChange().discard();  // reported in the status line
}

void Tembrix::OnCheckVoice(wxCommandEvent&) {
    if (!m_document.Set()) return;
    if (!m_checkWindow) m_checkWindow = new CheckWindow(this, m_document, [this](long n) { PlaySample(int(n)); });
    m_checkWindow->ShowVoice();
    m_checkWindow->Show();
    m_checkWindow->Raise();
}

void Tembrix::DropFiles(const wxArrayString& paths, long target) {
    const DropPlan plan = plan_drop(paths, target, m_document.Set());
    if (!plan.open.empty()) {
        OpenFile(plan.open);  // as File > Open does, so it joins the recent files too
        return;
    }

    std::vector<long> numbers;
    for (const DroppedSample& d : plan.replace) numbers.push_back(d.number);
    std::vector<DroppedReplace> replaced;
    std::vector<SkippedFile> skipped = plan.skipped;
    // TRANSLATORS: the step Edit > Undo takes back: a file's name, or how many files (always more than one)
    const wxString label = paths.size() == 1 ? wxString::Format(_("Drop of %s"), wxFileNameFromPath(paths[0]))
                                             : wxString::Format(_("Drop of %zu files"), paths.size());
    Result outcome;
    if (!numbers.empty())
        outcome = m_document.ChangeSamples(numbers, label, [&](const VoiceSet& set) {
            for (const DroppedSample& d : plan.replace) {
                ReplaceReport report;
                const Result r = replace_sample(set, d.number, d.path, ConvertOptions(), &report);
                if (r)
                    replaced.push_back({d.path, report});
                else
                    skipped.push_back({d.path, failure_reason(r)});
            }
            return Result();
        });

    if (!outcome) {
        SetStatusText(wxString::Format(_("Dropped files not used: %s"), message_of(outcome)), 0);
    } else if (paths.size() == 1) {
        // One file: the status line says it all.
        // TRANSLATORS: a file's name, then why
        SetStatusText(replaced.empty() ? wxString::Format(_("%s not used: %s"), wxFileNameFromPath(skipped.at(0).path),
                                                          skipped.at(0).why)
                                       : replace_status(replaced.front().report),
                      0);
    } else {
        SetStatusText(wxString::Format(_("%zu of %zu dropped files replaced samples"), replaced.size(), paths.size()),
                      0);
        m_dialogs.Message(this, drop_summary(replaced, skipped), wxGetTranslation(kDropCaption), wxOK | wxICON_INFORMATION);
    }
}
