// The window's only way to show a modal dialog, so that tests can answer them.
#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

class DialogService {
public:
    virtual ~DialogService() = default;
    // A file to open; empty when cancelled.
    virtual wxString PickOpenFile(wxWindow* parent, const wxString& title, const wxString& wildcard) = 0;
    // The index of the chosen entry; -1 when cancelled.
    virtual int ChooseIndex(wxWindow* parent, const wxString& message, const wxString& caption,
                            const wxArrayString& choices, int initial) = 0;
    // A message box; returns the button pressed (wxOK, wxYES, ...).
    virtual int Message(wxWindow* parent, const wxString& message, const wxString& caption, long style) = 0;
};

// The real dialogs of the toolkit.
class WxDialogService : public DialogService {
public:
    wxString PickOpenFile(wxWindow* parent, const wxString& title, const wxString& wildcard) override;
    int ChooseIndex(wxWindow* parent, const wxString& message, const wxString& caption,
                    const wxArrayString& choices, int initial) override;
    int Message(wxWindow* parent, const wxString& message, const wxString& caption, long style) override;
};
