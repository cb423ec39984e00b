// "Check voice": a table with one row per sample of the loaded voice (format,
// length, loudness, peak and the problems found), a row's double-click plays it,
// and a button converts the samples whose format differs from the voice's.
// Modeless: it stays open beside the main window, which refreshes it after every change.
#pragma once
#include <vector>
#include <wx/dialog.h>
#include <wx/event.h>  // must precede listctrl.h
#include <wx/listctrl.h>

#include "convert/check_voice.h"

class EditorContext;
class VoiceDocument;
class wxButton;
class wxCheckBox;
class wxStaticText;

class CheckWindow : public wxDialog {
public:
    // Shows the set open in the context's document, which converts the samples; a row
    // plays as the main window's Play buttons do. The context outlives the window.
    CheckWindow(wxWindow* parent, EditorContext& context);

    // Checks every sample of the document's set and shows the rows (none when no set is open).
    void ShowVoice();

    // Orders the rows by `column` (of the table), ascending or not, as a click on its
    // title does (a second click turns the order round).
    void SortBy(int column, bool ascending);
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortAscending() const { return m_ascending; }

    wxListCtrl* GetTable() const { return m_table; }
    wxCheckBox* GetOnlyProblems() const { return m_onlyProblems; }
    wxButton* GetFixButton() const { return m_fix; }
    wxStaticText* GetSummary() const { return m_summary; }

private:
    // Fills the table with the rows to show, in the order chosen.
    void ShowRows();
    void OnActivated(wxListEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnSelected(wxListEvent& event);
    void OnOnlyProblems(wxCommandEvent& event);
    void OnFix(wxCommandEvent& event);
    void OnCloseButton(wxCommandEvent& event);

    EditorContext& m_context;
    VoiceDocument& m_document;
    wxListCtrl* m_table = nullptr;
    wxStaticText* m_summary = nullptr;
    wxButton* m_fix = nullptr;
    std::vector<SampleCheck> m_rows;  // every sample's, in sample order
    std::vector<size_t> m_shown;      // the table's rows: indices into m_rows
    wxCheckBox* m_onlyProblems = nullptr;
    int m_sortColumn = 0;
    bool m_ascending = true;

    wxDECLARE_EVENT_TABLE();
};
