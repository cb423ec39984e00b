// Start-up after the application has its name: the catalogue, the user data
// folder, config.ini and the main window.
#pragma once
#include <memory>
#include <wx/string.h>

struct Startup;
class DialogService;
class Tembrix;
class language_list_t;
class wxFileConfig;

// Fills `catalogue`, hands the global configuration to `config` (the caller keeps
// it for the whole run) and returns the main window, not yet shown, with the editor
// context it shares with its child windows. A user data
// folder that cannot be created is reported through wxLogError; start-up goes on.
// `file` (absolute; empty for none) is opened once the event loop runs, so that the
// window shows while it opens.
Tembrix* start_up(language_list_t& catalogue, DialogService& dialogs, std::unique_ptr<wxFileConfig>& config,
                  const wxString& file = wxString());

// The same after the configuration steps, from their result.
Tembrix* start_up(Startup startup, language_list_t& catalogue, DialogService& dialogs,
                  std::unique_ptr<wxFileConfig>& config, const wxString& file = wxString());
