// Start-up configuration: the catalogue, the user data folder and config.ini.
// Everything here is window-free; the application and the command-line tool share it.
#pragma once
#include <memory>
#include <wx/string.h>

#include "io/result.h"

class wxFileConfig;
class wxConfigBase;
class language_list_t;

// The user data folder: $XDG_CONFIG_HOME/Tembrix, or ~/.config/Tembrix.
wxString user_data_dir();
// The path of config.ini in a user data folder.
wxString config_file_path(const wxString& dataDir);

// Creates `dir` with its missing parents when it does not exist.
// True when it exists afterwards.
bool ensure_user_data_dir(const wxString& dir);

// Reads config.ini from `dataDir` and merges its languages into `catalogue`.
// Null when there is no config.ini or it cannot be opened. The configuration's
// current path is left at /Languages. `unreadable` (optional) tells whether a
// config.ini exists that could not be opened or read through.
std::unique_ptr<wxFileConfig> read_user_config(const wxString& dataDir, language_list_t& catalogue,
                                               bool* unreadable = nullptr);
// Only the languages of config.ini in `dataDir`, merged into `catalogue`, for a
// program that never writes the file. False when there is none or it cannot be read.
bool read_user_languages(const wxString& dataDir, language_list_t& catalogue);

// The global configuration when there is no config.ini: reads no file at all,
// current path /Languages (where user sentences belong).
std::unique_ptr<wxFileConfig> make_default_config();

// Writes the whole configuration to `path` (ISO-8859-1, byte for byte) through a
// temporary file that replaces `path` only when complete. False on any failure;
// an existing file is then left as it was.
Result save_config(wxFileConfig& config, const wxString& path);

// Start-up steps: built-in table, user data folder, config.ini or the default
// configuration. `error` receives "Unable to create directory \"<dir>\"" when the
// folder cannot be made; the configuration is returned all the same.
struct Startup {
    std::unique_ptr<wxFileConfig> config;
    wxString dataDir;
    wxString configPath;
    wxString error;
    // config.ini is there but could not be read: the configuration does not hold
    // its content, so saving over it would lose what the user has.
    bool configUnreadable = false;
};
Startup start_configuration(language_list_t& catalogue);
