// The language chooser: the user picks one language of the catalogue.
// It shows a dialog, so it belongs to the window, not to the core.
#pragma once
#include <wx/string.h>

class DialogService;
class language_list_t;
struct language_t;

// Lists the names of `catalogue` in catalogue order in a single-choice dialog,
// centred, 200 x 150, with `current` (may be null) selected. The chosen record, or
// null when the user cancelled.
const language_t* choose_language(DialogService& dialogs, const language_list_t& catalogue,
                                  const wxString& message, const wxString& caption,
                                  const language_t* current = nullptr);
