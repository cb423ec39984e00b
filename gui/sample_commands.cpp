// The sample commands: the context menu of Play buttons and sample rows, Replace,
// Revert, Undo, and the one entry through which every change of sample files goes.
#include "gui/main_frame.h"

#include <numeric>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/notebook.h>

#include "convert/check_voice.h"
#include "convert/replace_sample.h"
#include "voice/revert_sample.h"
#include "edit/edit_texts.h"
#include "gui/check_window.h"
#include "gui/dialog_service.h"
#include "gui/sample_list.h"
#include "lang/language.h"

namespace {
const char kReplaceTitle[] = "Replace sample %03ld with...";
// What libsndfile reads.
const char kAudioWildcard[] =
    "Audio files (*.wav, *.aiff, *.flac, *.ogg, *.opus, *.mp3)|"
    "*.wav;*.aif;*.aiff;*.aifc;*.flac;*.ogg;*.oga;*.opus;*.mp3|All files (*)|*";
constexpr int kEditPage = 1;

wxString with_number(const char* format, long n) { return wxString::Format(format, n); }
}  // namespace

long Tembrix::SampleCount() const { return m_language ? long(m_language->SampleCount) : 0; }

long Tembrix::GetCurrentSample() const {
    if (!m_language) return 0;
    if (m_notebook->GetSelection() == kEditPage) {
        const long row = m_sampleList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        if (row >= 0) return row + 1;
    }
    return m_lastButton <= SampleCount() ? m_lastButton : 0;
}

bool Tembrix::IsSampleChanged(long n) const {
    return n >= 1 && size_t(n) <= m_changed.size() && m_changed[size_t(n - 1)];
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

void Tembrix::ShowSampleMenu(long n) {
    if (n < 1 || n > SampleCount()) return;
    wxMenu menu;
    menu.Append(ID_PLAY_SAMPLE, "Play");
    menu.Append(ID_REPLACE_SAMPLE, "Replace...");
    menu.Append(ID_REVERT_SAMPLE, "Revert to original");
    menu.Enable(ID_REVERT_SAMPLE, can_revert(m_sampleBase));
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
        (void)RevertSample(n);  // the status line reports the outcome
}

void Tembrix::ReplaceSampleFromDialog(long n) {
    const wxString path = PickFileToOpen(FolderKind::Audio, with_number(kReplaceTitle, n), kAudioWildcard, this);
    if (!path.empty()) (void)ReplaceSampleFromFile(n, path);  // reported in the status line
}

Result Tembrix::ChangeSamples(const std::vector<long>& numbers, const wxString& label,
                              const std::function<Result()>& change) {
    if (!m_language) return fail(Failure::Refused, wxString(), "no voice is loaded");
    const Result result = m_history.Record(m_sampleBase, numbers, label, change);
    ShowSampleStates();
    UpdateMenus();
    return result;
}

Result Tembrix::ReplaceSampleFromFile(long n, const wxString& audioPath) {
    ReplaceReport report;
    const Result r = ChangeSamples({n}, with_number("Replace sample %03ld", n), [&] {
        return replace_sample(m_sampleBase, n, audioPath, ConvertOptions(), &report);
    });
    SetStatusText(r ? replace_status(report) : sample_name(n) + " not replaced: " + message_of(r), 0);
    return r;
}

Result Tembrix::ReplaceSampleFromFrames(long n, const AudioFrames& take, const ConvertOptions& options,
                                        ReplaceReport* report) {
    ReplaceReport written;
    const Result r = ChangeSamples({n}, with_number("Record sample %03ld", n), [&] {
        return replace_sample_from_frames(m_sampleBase, n, take, options, &written);
    });
    SetStatusText(r ? replace_status(written) : sample_name(n) + " not replaced: " + message_of(r), 0);
    if (r && report) *report = written;
    return r;
}

Result Tembrix::RevertSample(long n) {
    const Result r =
        ChangeSamples({n}, with_number("Revert sample %03ld", n), [&] { return revert_sample(m_sampleBase, n); });
    SetStatusText(r ? sample_name(n) + " reverted to the original" : sample_name(n) + " not reverted: " + message_of(r),
                  0);
    return r;
}

Result Tembrix::UndoSampleChange() {
    std::vector<long> numbers;
    wxString label;
    const Result r = m_history.Undo(m_sampleBase, &numbers, &label);
    ShowSampleStates();
    UpdateMenus();
    if (r)
        SetStatusText("Undone: " + label, 0);
    else if (!label.empty())
        SetStatusText("Undo failed: " + message_of(r), 0);
    return r;
}

void Tembrix::OnUndo(wxCommandEvent&) { (void)UndoSampleChange(); }  // reported in the status line

Result Tembrix::FixSampleFormats() {
    // Every sample is kept for Undo: which ones the conversion touches is its own decision.
    std::vector<long> all(static_cast<size_t>(SampleCount()));
    std::iota(all.begin(), all.end(), 1L);
    std::vector<ReplaceReport> done;
    const Result r = ChangeSamples(all, "Convert samples to the voice's format", [&] {
        return fix_sample_formats(m_sampleBase, SampleCount(), ConvertOptions(), &done);
    });
    wxString status = wxString::Format("%zu %s converted to the voice's format", done.size(),
                                       done.size() == 1 ? "sample" : "samples");
    if (!r) status << "; " << message_of(r);
    SetStatusText(status, 0);
    return r;
}

void Tembrix::OnCheckVoice(wxCommandEvent&) {
    if (!m_language) return;
    if (!m_checkWindow) m_checkWindow = new CheckWindow(*this);
    m_checkWindow->ShowVoice(m_sampleBase, m_language);
    m_checkWindow->Show();
    m_checkWindow->Raise();
}
