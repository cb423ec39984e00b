/*
 * Forwards each DialogService call to the matching wxWidgets dialog function, passing the parent
 * window last.
 */
#include "ui/dialog_service.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

wxString WxDialogService::PickOpenFile(wxWindow* parent, const wxString& title, const wxString& wildcard) {
    // No default folder, file or extension and no flags.
    return wxFileSelector(title, "", "", "", wildcard, 0, parent);
}

int WxDialogService::ChooseIndex(wxWindow* parent, const wxString& message, const wxString& caption,
                                 const wxArrayString& choices, int initial) {
    return wxGetSingleChoiceIndex(message, caption, choices, initial, parent);
}

int WxDialogService::Message(wxWindow* parent, const wxString& message, const wxString& caption, long style) {
    return wxMessageBox(message, caption, style, parent);
}
