// The window's only way to show a modal dialog, so that tests can answer them.
#pragma once
#include <wx/arrstr.h>
#include <wx/choicdlg.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxMenu;
class wxWindow;

// Where a choice dialog opens and the size it asks for; the defaults are the toolkit's.
struct ChoicePlacement {
    wxPoint pos = wxDefaultPosition;
    bool centre = true;
    wxSize size{wxCHOICE_WIDTH, wxCHOICE_HEIGHT};
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // A file to open, the dialog starting in `folder` (empty: the toolkit's choice);
    // empty when cancelled.
    virtual wxString PickOpenFile(wxWindow* parent, const wxString& title, const wxString& wildcard,
                                  const wxString& folder = wxString()) = 0;
    // A file to write, existing or not, replaced without asking; the dialog starts in
    // `folder` with `name` filled in (empty: none). Empty when cancelled.
    virtual wxString PickSaveFile(wxWindow* parent, const wxString& title, const wxString& wildcard,
                                  const wxString& folder = wxString(), const wxString& name = wxString()) = 0;
    // The index of the chosen entry; -1 when cancelled.
    virtual int ChooseIndex(wxWindow* parent, const wxString& message, const wxString& caption,
                            const wxArrayString& choices, int initial,
                            const ChoicePlacement& placement) = 0;
    // A message box; returns the button pressed (wxOK, wxYES, ...).
    virtual int Message(wxWindow* parent, const wxString& message, const wxString& caption, long style) = 0;
    // A context menu at the pointer; the id of the item chosen, wxID_NONE when
    // dismissed. The toolkit's own unless a test answers instead.
    virtual int PopupMenu(wxWindow* parent, wxMenu& menu);
};

// The real dialogs of the toolkit.
class WxDialogService : public DialogService {
public:
    wxString PickOpenFile(wxWindow* parent, const wxString& title, const wxString& wildcard,
                          const wxString& folder = wxString()) override;
    wxString PickSaveFile(wxWindow* parent, const wxString& title, const wxString& wildcard,
                          const wxString& folder = wxString(), const wxString& name = wxString()) override;
    int ChooseIndex(wxWindow* parent, const wxString& message, const wxString& caption,
                    const wxArrayString& choices, int initial, const ChoicePlacement& placement) override;
    int Message(wxWindow* parent, const wxString& message, const wxString& caption, long style) override;
};
