/*
 * Each dialog of the seam goes straight to the toolkit's own function: WxDialogService covers the
 * file, choice and message dialogs. The base class itself supplies the popup menu, which every
 * service shares unless a test overrides it.
 */
#include "gui/dialog_service.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

wxString WxDialogService::PickOpenFile(wxWindow* parent, const wxString& title, const wxString& wildcard,
                                      const wxString& folder) {
    // No default name or extension; wxFileSelector returns an empty string when cancelled, which
    // callers take as no choice.
    return wxFileSelector(title, folder, "", "", wildcard, 0, parent);
}

// Save mode, so that GTK's chooser takes a name that does not exist yet; no
// overwrite prompt: an existing file is replaced without a question.
wxString WxDialogService::PickSaveFile(wxWindow* parent, const wxString& title, const wxString& wildcard,
                                      const wxString& folder, const wxString& name) {
    return wxFileSelector(title, folder, name, "", wildcard, wxFD_SAVE, parent);
}

int WxDialogService::ChooseIndex(wxWindow* parent, const wxString& message, const wxString& caption,
                                 const wxArrayString& choices, int initial, const ChoicePlacement& placement) {
    // The placement's position, centring and size pass through unchanged; wxGetSingleChoiceIndex
    // gives -1 on cancel.
    return wxGetSingleChoiceIndex(message, caption, choices, parent, placement.pos.x, placement.pos.y,
                                  placement.centre, placement.size.x, placement.size.y, initial);
}

int WxDialogService::Message(wxWindow* parent, const wxString& message, const wxString& caption, long style) {
    return wxMessageBox(message, caption, style, parent);
}

int DialogService::PopupMenu(wxWindow* parent, wxMenu& menu) { return parent->GetPopupMenuSelectionFromUser(menu); }
