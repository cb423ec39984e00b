#include "gui/check_window.h"

#include <algorithm>
#include <cmath>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "convert/measure_text.h"
#include "edit/voice_document.h"
#include "lang/language.h"

namespace {
enum { ID_CHECK_TABLE = 1, ID_FIX_FORMATS = 2 };

const char kTitle[] = "Check voice";
const char kFixLabel[] = "Convert samples to the voice's format";
// Column titles and their widths in characters.
const struct {
    const char* title;
    int chars;
    wxListColumnFormat align;
} kColumns[] = {
    {"No.", 4, wxLIST_FORMAT_RIGHT},         {"Text", 22, wxLIST_FORMAT_LEFT},
    {"Format", 24, wxLIST_FORMAT_LEFT},      {"Duration", 8, wxLIST_FORMAT_RIGHT},
    {"Loudness (LUFS)", 12, wxLIST_FORMAT_RIGHT}, {"Peak (dBFS)", 10, wxLIST_FORMAT_RIGHT},
    {"Problems", 70, wxLIST_FORMAT_LEFT},
};
const wxColour kProblemColour(160, 0, 0);

// The row's cells, in the order of kColumns.
std::vector<wxString> cells(const SampleCheck& row, const language_t* language) {
    wxString problems;
    for (SampleProblem p : row.problems) {
        if (!problems.empty()) problems << ", ";
        problems << problem_text(p);
        if (p == SampleProblem::Unreadable && !row.why.empty()) problems << " (" << row.why << ")";
    }
    return {
        wxString::Format("%03ld", row.number),
        language ? language->SampleText(int(row.number - 1)) : wxString(),
        row.hasFormat ? format_text(row.format) : wxString(),
        row.measured ? seconds_text(row.seconds, 2) : wxString(),
        row.measured ? level_figure(row.loudnessLufs) : wxString(),
        row.measured ? level_figure(row.peakDbfs) : wxString(),
        problems,
    };
}
}  // namespace

wxBEGIN_EVENT_TABLE(CheckWindow, wxDialog)
    EVT_LIST_ITEM_ACTIVATED(ID_CHECK_TABLE, CheckWindow::OnActivated)
    EVT_BUTTON(ID_FIX_FORMATS, CheckWindow::OnFix)
    EVT_BUTTON(wxID_CLOSE, CheckWindow::OnCloseButton)
wxEND_EVENT_TABLE()

CheckWindow::CheckWindow(wxWindow* parent, VoiceDocument& document, PlaySample play)
    : wxDialog(parent, wxID_ANY, kTitle, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_document(document),
      m_play(std::move(play)) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_summary = new wxStaticText(this, wxID_ANY, "");
    column->Add(m_summary, 0, wxEXPAND | wxALL, 6);

    m_table = new wxListCtrl(this, ID_CHECK_TABLE, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    const int charWidth = GetCharWidth();
    int width = 0;
    for (size_t c = 0; c < std::size(kColumns); ++c) {
        // Wide enough for the title too, with room for the header's margins.
        const int w = std::max(kColumns[c].chars * charWidth, GetTextExtent(kColumns[c].title).x + 3 * charWidth);
        m_table->InsertColumn(long(c), kColumns[c].title, kColumns[c].align, w);
        width += w;
    }
    m_table->SetMinSize(wxSize(width + 4 * charWidth, 30 * GetCharHeight()));
    column->Add(m_table, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_fix = new wxButton(this, ID_FIX_FORMATS, kFixLabel);
    buttons->Add(m_fix, 0, wxALL, 6);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CLOSE, "&Close"), 0, wxALL, 6);
    column->Add(buttons, 0, wxEXPAND);

    SetSizerAndFit(column);
    SetEscapeId(wxID_CLOSE);
}

void CheckWindow::ShowVoice() {
    const VoiceSet* set = m_document.Set();
    const language_t* language = set ? set->Language() : nullptr;
    m_rows = set ? check_voice(*set) : std::vector<SampleCheck>();

    size_t withProblems = 0;
    bool formatDiffers = false;
    // A refresh after a change keeps the row the user was looking at.
    const long selected = m_table->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    m_table->Freeze();
    m_table->DeleteAllItems();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const SampleCheck& row = m_rows[i];
        const std::vector<wxString> texts = cells(row, language);
        const long item = m_table->InsertItem(long(i), texts[0]);
        for (size_t c = 1; c < texts.size(); ++c) m_table->SetItem(item, int(c), texts[c]);
        if (!row.problems.empty()) {
            ++withProblems;
            m_table->SetItemTextColour(item, kProblemColour);
        }
        formatDiffers |= std::count(row.problems.begin(), row.problems.end(), SampleProblem::FormatDiffers) > 0;
    }
    if (selected >= 0 && selected < m_table->GetItemCount()) {
        m_table->SetItemState(selected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_table->EnsureVisible(selected);
    }
    m_table->Thaw();
    m_summary->SetLabel(wxString::Format("%zu samples, %zu with problems", m_rows.size(), withProblems));
    m_fix->Enable(formatDiffers);
}

void CheckWindow::OnActivated(wxListEvent& event) {
    const long row = event.GetIndex();
    if (row >= 0 && size_t(row) < m_rows.size()) m_play(m_rows[size_t(row)].number);
}

// The main window shows the rows again once the document says the samples changed.
void CheckWindow::OnFix(wxCommandEvent&) { (void)m_document.FixSampleFormats(); }  // the status line reports it

void CheckWindow::OnCloseButton(wxCommandEvent&) { Hide(); }
