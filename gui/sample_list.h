// The "Samples" box of the Edit page: one row per sample of the loaded voice's
// language. Activating a row plays the sample, then lets the event travel on to
// the main window, which appends the sample number to the sentence text box.
#pragma once
#include <wx/event.h>  // must precede listctrl.h
#include <wx/listctrl.h>

struct language_t;

class SampleList : public wxListCtrl {
public:
    SampleList(wxWindow* parent, wxWindowID id);
    ~SampleList() override = default;

    // A null language empties the list.
    void SetVoice(const wxString& samplePath, const language_t* language);

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    void OnSize(wxSizeEvent& event);
    void OnItemActivated(wxListEvent& event);

    wxString m_sampleBase;
    const language_t* m_language = nullptr;

    wxDECLARE_EVENT_TABLE();
};
