/*
 * Fills and drives the modeless check dialog. ShowVoice runs check_voice over the document's set
 * into m_rows, counts the rows with problems for the summary, and enables the convert button only
 * when some row reports FormatDiffers. ShowRows turns each row into cell texts, picks the indices
 * to show into m_shown (all rows, or only those with problems when the checkbox is ticked),
 * stable-sorts them by the chosen column and direction, and rebuilds the list. The table events
 * map an item index through m_shown to a row of m_rows, so m_shown must always match the table's
 * items. ShowVoice, SortBy and the checkbox all refill the table through ShowRows.
 */
#include "gui/check_window.h"

#include <algorithm>
#include <cmath>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "convert/measure_text.h"
#include "edit/voice_document.h"
#include "gui/editor_context.h"
#include "lang/language.h"

namespace {
enum { ID_CHECK_TABLE = 1, ID_FIX_FORMATS = 2, ID_ONLY_PROBLEMS = 3 };
// Index of the Problems column, both in kColumns and in each row's cells; ShowRows sizes this
// column and OnSelected puts this cell in the tooltip.
enum { kProblemsColumn = 6 };

// wxTRANSLATE only marks these strings for extraction; _() translates them where the dialog uses
// them.
const char kTitle[] = wxTRANSLATE("Check voice");
const char kFixLabel[] = wxTRANSLATE("Convert samples to the voice's format");
// Column titles (English, translated where shown) and their widths in characters.
const struct {
    const char* title;
    int chars;
    wxListColumnFormat align;
} kColumns[] = {
    // TRANSLATORS: "No." is short for the sample's number.
    {wxTRANSLATE("No."), 4, wxLIST_FORMAT_RIGHT},
    {wxTRANSLATE("Text"), 22, wxLIST_FORMAT_LEFT},
    // TRANSLATORS: the sound format of a sample (such as PCM16, 16000 Hz, mono).
    {wxTRANSLATE("Format"), 24, wxLIST_FORMAT_LEFT},
    {wxTRANSLATE("Duration"), 8, wxLIST_FORMAT_RIGHT},
    {wxTRANSLATE("Loudness (LUFS)"), 12, wxLIST_FORMAT_RIGHT},
    {wxTRANSLATE("Peak (dBFS)"), 10, wxLIST_FORMAT_RIGHT},
    {wxTRANSLATE("Problems"), 70, wxLIST_FORMAT_LEFT},
};
// Text colour of every row with at least one problem.
const wxColour kProblemColour(160, 0, 0);

// -1, 0 or 1 as `a` orders before, with or after `b` by `column`; unmeasured values
// (and silence's -inf) first.
int compare_rows(const SampleCheck& a, const SampleCheck& b, const std::vector<wxString>& ta,
                 const std::vector<wxString>& tb, int column) {
    // Three-way comparison of doubles; a NaN compares equal to anything, giving 0.
    auto by = [](double x, double y) { return x < y ? -1 : (y < x ? 1 : 0); };
    // An unmeasured row counts as -HUGE_VAL, so it sorts together with silence before any measured
    // value.
    auto measured = [](const SampleCheck& r, double v) { return r.measured ? v : -HUGE_VAL; };
    switch (column) {
        case 0: return by(double(a.number), double(b.number));
        case 3: return by(measured(a, a.seconds), measured(b, b.seconds));
        case 4: return by(measured(a, a.loudnessLufs), measured(b, b.loudnessLufs));
        case 5: return by(measured(a, a.peakDbfs), measured(b, b.peakDbfs));
        // Columns 1, 2 and 6 compare their cell texts case-insensitively; the number and the
        // measured columns compare values, so a duration of 9.5 s sorts before one of 10 s.
        default: return ta[size_t(column)].CmpNoCase(tb[size_t(column)]);
    }
}

// The row's cells, in the order of kColumns.
std::vector<wxString> cells(const SampleCheck& row, const language_t* language) {
    // Problem texts are joined with ", "; an Unreadable problem also shows its reason in
    // parentheses.
    wxString problems;
    for (SampleProblem p : row.problems) {
        if (!problems.empty()) problems << ", ";
        problems << problem_text(p);
        if (p == SampleProblem::Unreadable && !row.why.empty()) problems << " (" << row.why << ")";
    }
    // The number is zero-padded, so 7 shows as "007"; SampleText takes number - 1. Cells stay
    // empty without a language, a format or a measurement.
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
    EVT_LIST_COL_CLICK(ID_CHECK_TABLE, CheckWindow::OnColumnClick)
    EVT_LIST_ITEM_SELECTED(ID_CHECK_TABLE, CheckWindow::OnSelected)
    EVT_CHECKBOX(ID_ONLY_PROBLEMS, CheckWindow::OnOnlyProblems)
    EVT_BUTTON(ID_FIX_FORMATS, CheckWindow::OnFix)
    EVT_BUTTON(wxID_CLOSE, CheckWindow::OnCloseButton)
wxEND_EVENT_TABLE()

CheckWindow::CheckWindow(wxWindow* parent, EditorContext& context)
    : wxDialog(parent, wxID_ANY, _(kTitle), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_context(context),
      m_document(context.Document()) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_summary = new wxStaticText(this, wxID_ANY, "");
    top->Add(m_summary, 1, wxALIGN_CENTER_VERTICAL);
    m_onlyProblems = new wxCheckBox(this, ID_ONLY_PROBLEMS, _("Only samples with problems"));
    top->Add(m_onlyProblems, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(top, 0, wxEXPAND | wxALL, 6);

    m_table = new wxListCtrl(this, ID_CHECK_TABLE, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    // Column widths are given in characters and scaled by the average character width.
    const int charWidth = GetCharWidth();
    int width = 0;
    for (size_t c = 0; c < std::size(kColumns); ++c) {
        // Wide enough for the title too, with room for the header's margins.
        const wxString title = _(kColumns[c].title);
        // A title wider than its column's share, plus three characters of margin, widens the
        // column; the wider of the two wins.
        const int w = std::max(kColumns[c].chars * charWidth, GetTextExtent(title).x + 3 * charWidth);
        m_table->InsertColumn(long(c), title, kColumns[c].align, w);
        width += w;
    }
    // The table must show every column at its starting width and about 30 lines.
    m_table->SetMinSize(wxSize(width + 4 * charWidth, 30 * GetCharHeight()));
    column->Add(m_table, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_fix = new wxButton(this, ID_FIX_FORMATS, _(kFixLabel));
    buttons->Add(m_fix, 0, wxALL, 6);
    buttons->AddStretchSpacer();
    // TRANSLATORS: a button that closes the window.
    buttons->Add(new wxButton(this, wxID_CLOSE, _("&Close")), 0, wxALL, 6);
    column->Add(buttons, 0, wxEXPAND);

    SetSizerAndFit(column);
    // Escape acts as Close, which hides the window.
    SetEscapeId(wxID_CLOSE);
}

void CheckWindow::ShowVoice() {
    const VoiceSet* set = m_document.Set();
    // With no set open the rows are empty, so the table and the summary show zero samples.
    m_rows = set ? check_voice(*set) : std::vector<SampleCheck>();

    size_t withProblems = 0;
    bool formatDiffers = false;
    for (const SampleCheck& row : m_rows) {
        withProblems += !row.problems.empty();
        // FormatDiffers in any row is the only thing that enables the convert button.
        formatDiffers |= std::count(row.problems.begin(), row.problems.end(), SampleProblem::FormatDiffers) > 0;
    }
    // ShowRows must run after m_rows is replaced, because the old m_shown indices refer to the
    // previous rows.
    ShowRows();
    m_summary->SetLabel(wxString::Format(_("%zu samples, %zu with problems"), m_rows.size(), withProblems));
    m_fix->Enable(formatDiffers);
}

void CheckWindow::ShowRows() {
    const VoiceSet* set = m_document.Set();
    // Without a language, the Text column stays empty.
    const language_t* language = set ? set->Language() : nullptr;
    std::vector<std::vector<wxString>> texts;
    texts.reserve(m_rows.size());
    for (const SampleCheck& row : m_rows) texts.push_back(cells(row, language));

    // A refresh keeps the sample the user was looking at, wherever its row goes.
    const long selected = m_table->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // The selection is recorded as a sample number before m_shown is rebuilt, because the old item
    // index points into the old m_shown; 0 stands for no selection.
    const long selectedNumber = selected >= 0 && size_t(selected) < m_shown.size() ? m_rows[m_shown[size_t(selected)]].number : 0;
    m_shown.clear();
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (!m_onlyProblems->IsChecked() || !m_rows[i].problems.empty()) m_shown.push_back(i);
    // A stable sort keeps rows with equal keys in sample order in both directions. A descending
    // sort reverses the comparison, not the list, so ties are not turned round.
    std::stable_sort(m_shown.begin(), m_shown.end(), [&](size_t a, size_t b) {
        const int c = compare_rows(m_rows[a], m_rows[b], texts[a], texts[b], m_sortColumn);
        return m_ascending ? c < 0 : c > 0;
    });

    // Freezing the table avoids a redraw for every inserted row.
    m_table->Freeze();
    m_table->DeleteAllItems();
    int problemsWidth = 0;
    long reselect = -1;
    for (size_t k = 0; k < m_shown.size(); ++k) {
        const SampleCheck& row = m_rows[m_shown[k]];
        const std::vector<wxString>& t = texts[m_shown[k]];
        const long item = m_table->InsertItem(long(k), t[0]);
        for (size_t c = 1; c < t.size(); ++c) m_table->SetItem(item, int(c), t[c]);
        if (!row.problems.empty()) m_table->SetItemTextColour(item, kProblemColour);
        problemsWidth = std::max(problemsWidth, m_table->GetTextExtent(t[kProblemsColumn]).x);
        if (row.number == selectedNumber) reselect = item;
    }
    // The whole problem text shows: the column is as wide as its longest text.
    const int wanted = problemsWidth + 3 * GetCharWidth();
    // The Problems column only ever widens, so a width the user has set larger is kept.
    if (m_table->GetColumnWidth(kProblemsColumn) < wanted) m_table->SetColumnWidth(kProblemsColumn, wanted);
    if (reselect >= 0) {
        m_table->SetItemState(reselect, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_table->EnsureVisible(reselect);
    }
    m_table->Thaw();
}

void CheckWindow::SortBy(int column, bool ascending) {
    // A column outside kColumns is ignored and leaves the order unchanged.
    if (column < 0 || size_t(column) >= std::size(kColumns)) return;
    m_sortColumn = column;
    m_ascending = ascending;
    ShowRows();
}

void CheckWindow::OnColumnClick(wxListEvent& event) {
    const int column = event.GetColumn();
    // A click on the current column turns its order round; a click on another column starts it
    // ascending.
    SortBy(column, column == m_sortColumn ? !m_ascending : true);
}

void CheckWindow::OnOnlyProblems(wxCommandEvent&) { ShowRows(); }

void CheckWindow::OnSelected(wxListEvent& event) {
    // The whole problem text of the row chosen, also where the column is scrolled away.
    const long row = event.GetIndex();
    // The tooltip needs only the Problems cell, so no language is passed.
    if (row >= 0 && size_t(row) < m_shown.size())
        m_table->SetToolTip(cells(m_rows[m_shown[size_t(row)]], nullptr)[kProblemsColumn]);
}

void CheckWindow::OnActivated(wxListEvent& event) {
    const long row = event.GetIndex();
    // Plays the sample by its number, as the main window does.
    if (row >= 0 && size_t(row) < m_shown.size()) m_context.PlaySample(int(m_rows[m_shown[size_t(row)]].number));
}

// The main window shows the rows again once the document says the samples changed.
void CheckWindow::OnFix(wxCommandEvent&) { m_document.FixSampleFormats().discard(); }  // the status line reports it

// The window is only hidden, so showing it again keeps its rows, filter and sort order.
void CheckWindow::OnCloseButton(wxCommandEvent&) { Hide(); }
