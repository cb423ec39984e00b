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

class Tembrix;
class wxButton;
class wxStaticText;
struct language_t;

class CheckWindow : public wxDialog {
public:
    explicit CheckWindow(Tembrix& frame);

    // Checks every sample of the set `sampleBase` and shows the rows.
    void ShowVoice(const wxString& sampleBase, const language_t* language);

    wxListCtrl* GetTable() const { return m_table; }
    wxButton* GetFixButton() const { return m_fix; }
    wxStaticText* GetSummary() const { return m_summary; }

private:
    void OnActivated(wxListEvent& event);
    void OnFix(wxCommandEvent& event);
    void OnCloseButton(wxCommandEvent& event);

    Tembrix& m_frame;
    wxListCtrl* m_table = nullptr;
    wxStaticText* m_summary = nullptr;
    wxButton* m_fix = nullptr;
    std::vector<SampleCheck> m_rows;

    wxDECLARE_EVENT_TABLE();
};
