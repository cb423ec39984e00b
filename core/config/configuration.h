// Start-up configuration: the catalogue, the user data folder and config.ini.
// Everything here is window-free; the application and the command-line tool share it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <wx/string.h>

#include "io/result.h"

class wxFileConfig;
class wxConfigBase;
class language_list_t;
class IniText;
class IniEdit;

// The user data folder: $XDG_CONFIG_HOME/Tembrix, or ~/.config/Tembrix.
wxString user_data_dir();
// The path of config.ini in a user data folder.
wxString config_file_path(const wxString& dataDir);

// Creates `dir` with its missing parents when it does not exist.
// True when it exists afterwards.
bool ensure_user_data_dir(const wxString& dir);

// Reads config.ini from `dataDir` and merges its languages into `catalogue`.
// Null when there is no config.ini; a failure when it exists but cannot be read
// whole (see read_config_text). The configuration returned holds the user
// sentences of each language group (see user_sentence_config): the rest of the file
// stays in the file, and a ConfigStore save lays the changes over it. Its current
// path is left at /Languages.
Expected<std::unique_ptr<wxFileConfig>> read_user_config(const wxString& dataDir, language_list_t& catalogue);
// Only the languages of config.ini in `dataDir`, merged into `catalogue`, for a
// program that never writes the file. False when there is none; a failure when it
// exists but cannot be read whole.
Expected<bool> read_user_languages(const wxString& dataDir, language_list_t& catalogue);

// Reads the file `path` whole. Refused, as unreadable: a file that is not regular,
// cannot be read to its end, or holds a zero byte or starts with a UTF-16/UTF-32
// byte-order mark: parsed as ISO-8859-1 it would end at the first zero byte, and a
// save would then cut the file down. Also refused: a file over kMaxConfigBytes,
// which no configuration comes near; it is not read into memory. `present`
// (optional) is set false, with success, when there is no such file.
constexpr uint64_t kMaxConfigBytes = 64 * 1024 * 1024;
Result read_config_text(const wxString& path, std::string& bytes, bool* present = nullptr);
// The user-sentence entries of every group under /Languages of `config` (see
// is_user_sentence_entry), read as wxFileConfig reads them, in a configuration of
// their own: current path /Languages.
std::unique_ptr<wxFileConfig> user_sentence_config(const IniText& config);
// A configuration parsed from the bytes of a config.ini, current path the root.
// It has no file name, so it never writes a file of its own.
std::unique_ptr<wxFileConfig> config_from_bytes(const std::string& bytes);

// The names of the subgroups of the configuration's current path, in its order.
std::vector<wxString> subgroup_names(wxConfigBase& config);

// The global configuration when there is no config.ini: reads no file at all,
// current path /Languages (where user sentences belong).
std::unique_ptr<wxFileConfig> make_default_config();

// Writes the whole configuration to `path` (ISO-8859-1, byte for byte) through a
// temporary file that replaces `path` only when complete. False on any failure;
// an existing file is then left as it was. `written` (optional) receives the bytes.
Result save_config(wxFileConfig& config, const wxString& path, std::string* written = nullptr);
// The same for a configuration's text edited as wxFileConfig edits it.
Result save_config(const IniEdit& text, const wxString& path, std::string* written = nullptr);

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
    Result configError;  // why, when configUnreadable
};
Startup start_configuration(language_list_t& catalogue);
