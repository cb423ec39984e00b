#include "config/configuration.h"

#include <cstdio>
#include <string>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include "io/file_io.h"
#include "io/safe_replace.h"
#include "lang/builtin_table.h"
#include "lang/language.h"

namespace {

constexpr const char kAppFolder[] = "Tembrix";
constexpr const char kLanguagesPath[] = "/Languages";

// Every configuration reads from a stream: it then has no file name, so it never
// writes a file of its own. Text passes through as ISO-8859-1, "$" and "%" as written.
std::unique_ptr<wxFileConfig> config_from_stream(wxInputStream& in) {
    // A hand-edited file with a group repeated or a line "=value" trips
    // wxFileConfig's internal assertions, a dialog in the window; it is read all
    // the same (the later entries win), so they are off while it parses.
    const wxAssertHandler_t asserts = wxSetAssertHandler(nullptr);
    auto config = std::make_unique<wxFileConfig>(in, wxConvISO8859_1);
    wxSetAssertHandler(asserts);
    config->SetExpandEnvVars(false);
    return config;
}

// Only characters that ISO-8859-1 holds can be saved; wxFileConfig::Save would
// silently drop a line that does not convert.
bool all_latin1(const wxString& s) {
    for (wxString::const_iterator it = s.begin(); it != s.end(); ++it)
        if ((*it).GetValue() > 0xFF) return false;
    return true;
}

bool group_is_latin1(wxConfigBase& config, const wxString& path) {
    const wxString old = config.GetPath();
    config.SetPath(path);
    bool ok = true;
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstEntry(name, cookie); ok && more; more = config.GetNextEntry(name, cookie)) {
        wxString value;
        ok = all_latin1(name) && config.Read(name, &value) && all_latin1(value);
    }
    std::vector<wxString> groups;
    cookie = 0;
    for (bool more = config.GetFirstGroup(name, cookie); ok && more; more = config.GetNextGroup(name, cookie))
        groups.push_back(name);
    for (const wxString& g : groups) {
        if (!ok) break;
        ok = all_latin1(g) && group_is_latin1(config, (path == "/" ? path : path + "/") + g);
    }
    config.SetPath(old);
    return ok;
}

}  // namespace

wxString user_data_dir() {
    wxString base;
    if (wxGetEnv("XDG_CONFIG_HOME", &base) && base.StartsWith("/")) return base + "/" + kAppFolder;
    wxString home;
    if (!wxGetEnv("HOME", &home) || home.empty()) home = wxGetHomeDir();
    return home + "/.config/" + kAppFolder;
}

wxString config_file_path(const wxString& dataDir) { return dataDir + "/config.ini"; }

bool ensure_user_data_dir(const wxString& dir) {
    if (dir.empty()) return false;
    if (wxDirExists(dir)) return true;
    wxLogNull quiet;
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return wxDirExists(dir);
}

namespace {

enum class FileState { Missing, Unreadable, Read };

// The whole of config.ini. A file that is there but cannot be read through is
// not the user's configuration.
FileState read_config_file(const wxString& path, std::string& bytes) {
    bytes.clear();
    if (!wxFileExists(path)) return FileState::Missing;
    File in;
    if (!in.Open(path, "rb")) return FileState::Unreadable;
    char buffer[64 * 1024];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in.fp())) > 0) bytes.append(buffer, got);
    return std::ferror(in.fp()) ? FileState::Unreadable : FileState::Read;
}

}  // namespace

std::unique_ptr<wxFileConfig> read_user_config(const wxString& dataDir, language_list_t& catalogue,
                                               bool* unreadable) {
    if (unreadable) *unreadable = false;
    std::string bytes;
    const FileState state = read_config_file(config_file_path(dataDir), bytes);
    if (state != FileState::Read) {
        if (unreadable) *unreadable = state == FileState::Unreadable;
        return nullptr;
    }
    load_languages(catalogue, bytes.data(), bytes.size());
    wxLogNull quiet;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    std::unique_ptr<wxFileConfig> config = config_from_stream(in);
    config->SetPath(kLanguagesPath);
    return config;
}

bool read_user_languages(const wxString& dataDir, language_list_t& catalogue) {
    std::string bytes;
    if (read_config_file(config_file_path(dataDir), bytes) != FileState::Read) return false;
    load_languages(catalogue, bytes.data(), bytes.size());
    return true;
}

std::unique_ptr<wxFileConfig> make_default_config() {
    wxLogNull quiet;
    static const char kNothing = 0;
    wxMemoryInputStream empty(&kNothing, 0);
    std::unique_ptr<wxFileConfig> config = config_from_stream(empty);
    // User sentences go under [Languages/<key>], where the next start reads them.
    config->SetPath(kLanguagesPath);
    return config;
}

Result save_config(wxFileConfig& config, const wxString& path) {
    wxLogNull quiet;
    if (!group_is_latin1(config, "/"))
        return Result::Fail(Failure::Refused, path, "holds characters that ISO-8859-1 cannot store");
    wxMemoryOutputStream out;
    if (!config.Save(out, wxConvISO8859_1)) return Result::Fail(Failure::CannotWrite, path, "cannot form the file");
    const size_t size = size_t(out.GetSize());
    std::string bytes(size, '\0');
    if (size && out.CopyTo(&bytes[0], size) != size) return Result::Fail(Failure::CannotWrite, path, "cannot form the file");
    return safe_replace_contents(path, bytes);
}

Startup start_configuration(language_list_t& catalogue) {
    Startup s;
    load_builtin_languages(catalogue);
    s.dataDir = user_data_dir();
    s.configPath = config_file_path(s.dataDir);
    if (ensure_user_data_dir(s.dataDir))
        s.config = read_user_config(s.dataDir, catalogue, &s.configUnreadable);
    else
        s.error = wxString::Format("Unable to create directory \"%s\"", s.dataDir);
    if (!s.config) s.config = make_default_config();
    return s;
}
