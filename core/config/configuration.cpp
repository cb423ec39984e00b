/*
 * Reads config.ini whole into bytes, refusing files that are too large, unreadable to the end, or
 * not ISO-8859-1 text, and parses those bytes into a wxFileConfig built from a stream, so no
 * configuration ever writes a file by itself. From the parsed text it loads the languages into the
 * catalogue and copies only the user-sentence entries of each /Languages group into a
 * configuration of their own. Saving turns a wxFileConfig or an IniEdit text back into ISO-8859-1
 * bytes and hands them to the safe replace. start_configuration chains these steps: built-in
 * table, user data folder, file read, then the default configuration as fallback.
 */
#include "config/configuration.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <string>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include "io/ini_edit.h"
#include "io/ini_text.h"
#include "config/state_files.h"
#include "io/file_io.h"
#include "io/safe_replace.h"
#include "lang/builtin_table.h"
#include "lang/language.h"
#include "sentences/user_sentences.h"

namespace {

constexpr const char kLanguagesPath[] = "/Languages";

// Every configuration reads from a stream: it then has no file name, so it never
// writes a file of its own. Text passes through as ISO-8859-1, "$" and "%" as written.
std::unique_ptr<wxFileConfig> config_from_stream(wxInputStream& in) {
    // A hand-edited file with a group repeated or a line "=value" trips
    // wxFileConfig's internal assertions, a dialog in the window; it is read all
    // the same (the later entries win), so they are off while it parses.
    const wxAssertHandler_t asserts = wxSetAssertHandler(nullptr);
    auto config = std::make_unique<wxFileConfig>(in, wxConvISO8859_1);
    // The previous handler is put back right after parsing, so assertions raised anywhere else
    // still reach it.
    wxSetAssertHandler(asserts);
    config->SetExpandEnvVars(false);
    return config;
}

// Only characters that ISO-8859-1 holds can be saved; wxFileConfig::Save would
// silently drop a line that does not convert.
bool all_latin1(const wxString& s) {
    // Each character is tested by its code point: "é" (U+00E9) passes, "€" (U+20AC) has no
    // ISO-8859-1 byte and fails.
    for (wxString::const_iterator it = s.begin(); it != s.end(); ++it)
        if ((*it).GetValue() > 0xFF) return false;
    return true;
}

// Walks `path` and every group below it, checking names and values, and stops at the first
// failure; the current path is put back before returning, whatever the result.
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
    for (const wxString& g : subgroup_names(config)) {
        if (!ok) break;
        // Joins paths without doubling the slash: "/" and "de" give "/de", "/Languages" and "de"
        // give "/Languages/de".
        ok = all_latin1(g) && group_is_latin1(config, (path == "/" ? path : path + "/") + g);
    }
    config.SetPath(old);
    return ok;
}

// Zero bytes cut ISO-8859-1 text short when it is parsed: whatever followed one would
// be missing from the configuration, and the next save would write the loss back.
Result check_whole_text(const wxString& path, const std::string& bytes) {
    const auto u8 = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // The first two bytes FF FE or FE FF are a byte-order mark of wide text, refused before the
    // zero-byte test reports it less plainly.
    if (bytes.size() >= 2 && ((u8(0) == 0xFF && u8(1) == 0xFE) || (u8(0) == 0xFE && u8(1) == 0xFF)))
        return fail(Failure::CannotRead, path, from_utf8(tr("it is UTF-16 or UTF-32 text, not ISO-8859-1")));
    const std::string::size_type zero = bytes.find('\0');
    if (zero != std::string::npos)
        return fail(Failure::CannotRead, path,
                    from_utf8(trf("it holds a zero byte at offset %d (damaged, or not ISO-8859-1 text)", zero)));
    return Result();
}

}  // namespace

std::unique_ptr<wxFileConfig> user_sentence_config(const IniText& ini) {
    std::unique_ptr<wxFileConfig> config = make_default_config();
    const wxString base = wxString(kLanguagesPath) + "/";
    if (const IniText::Group* languages = ini.Find(kLanguagesPath)) {
        // A cheap filter before any wxString is built: a name shorter than "UserSentence", or
        // whose first character ini.FoldChar does not fold to 'u', is passed over;
        // is_user_sentence_entry makes the real decision.
        const size_t prefix = std::strlen("UserSentence");
        for (const IniText::Group* g : ini.Subgroups(*languages)) {
            const wxString group = base + ini.NameOf(*g) + "/";
            ini.ForEachEntry(*g, [&](std::string_view name, std::string_view value) {
                // A name with "/" in it is one that no read reaches.
                if (name.size() < prefix || ini.FoldChar(name[0]) != L'u' || name.find('/') != std::string_view::npos)
                    return;
                const wxString entry = IniText::Text(name);
                if (is_user_sentence_entry(entry)) config->Write(group + entry, IniText::Text(value));
            });
        }
    }
    // Left at /Languages, as read_user_config promises its callers.
    config->SetPath(kLanguagesPath);
    return config;
}

std::unique_ptr<wxFileConfig> config_from_bytes(const std::string& bytes) {
    // wxLogNull mutes wx log messages while it lives, so parsing a damaged file raises no log
    // message.
    wxLogNull quiet;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    std::unique_ptr<wxFileConfig> config = config_from_stream(in);
    config->SetPath("/");
    return config;
}

Result read_config_text(const wxString& path, std::string& bytes, bool* present) {
    bytes.clear();
    // Set true first: only a missing file, tested below, turns it false.
    if (present) *present = true;
    File file;
    uint64_t size = 0;
    Result opened = open_for_reading(path, file, &size);
    if (!opened) {
        // Only ENOENT counts as no file; any other open failure, such as a permission error, is
        // returned as a failure with `present` still true.
        if (present && opened.error().sysError() == ENOENT) {
            *present = false;
            return Result();
        }
        return opened;
    }
    const auto tooLarge = [&] {
        return fail(Failure::CannotRead, path,
                    from_utf8(trf("it is larger than %d MB, far past any configuration", kMaxConfigBytes >> 20)));
    };
    // Tested on the size the open reported, so a file over the limit is refused before any byte is
    // read.
    if (size > kMaxConfigBytes) return tooLarge();
    // Sized once from the open file (a file that grows meanwhile is still read to its end).
    bytes.reserve(size_t(size));
    char buffer[64 * 1024];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.fp())) > 0) {
        // Also checked per chunk: a file that grows past the limit while it is read is refused
        // too, and `bytes` is emptied rather than left holding a part.
        if (bytes.size() + got > kMaxConfigBytes) {
            bytes.clear();
            return tooLarge();
        }
        bytes.append(buffer, got);
    }
    // fread returning 0 means end of file or an error; ferror tells the two apart.
    if (std::ferror(file.fp())) return fail_errno(Failure::CannotRead, path, from_utf8(tr("cannot read to the end")));
    return check_whole_text(path, bytes);
}

wxString user_data_dir() { return xdg_app_dir("XDG_CONFIG_HOME", ".config"); }

wxString config_file_path(const wxString& dataDir) { return dataDir + "/config.ini"; }

bool ensure_user_data_dir(const wxString& dir) {
    if (dir.empty()) return false;
    if (wxDirExists(dir)) return true;
    wxLogNull quiet;
    // Mkdir's own result is ignored; the existence test below decides, so a folder another process
    // made at the same moment also counts.
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return wxDirExists(dir);
}

Expected<std::unique_ptr<wxFileConfig>> read_user_config(const wxString& dataDir, language_list_t& catalogue) {
    std::string bytes;
    bool present = true;
    const Result r = read_config_text(config_file_path(dataDir), bytes, &present);
    // A missing file gives a null configuration, not an error; the failure test comes second
    // because a missing file reads as success.
    if (!present) return std::unique_ptr<wxFileConfig>();
    if (!r) return r.error();
    const IniText ini(std::move(bytes));
    // The languages and the user sentences come from the same parsed text, so the file is read
    // only once.
    load_languages(catalogue, ini);
    return user_sentence_config(ini);
}

Expected<bool> read_user_languages(const wxString& dataDir, language_list_t& catalogue) {
    std::string bytes;
    bool present = true;
    const Result r = read_config_text(config_file_path(dataDir), bytes, &present);
    if (!present) return false;
    if (!r) return r.error();
    load_languages(catalogue, std::move(bytes));
    return true;
}

std::vector<wxString> subgroup_names(wxConfigBase& config) {
    std::vector<wxString> names;
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstGroup(name, cookie); more; more = config.GetNextGroup(name, cookie))
        names.push_back(name);
    return names;
}

std::unique_ptr<wxFileConfig> make_default_config() {
    wxLogNull quiet;
    static const char kNothing = 0;
    // A zero-length stream over a one-byte static gives a valid data pointer and an empty
    // configuration.
    wxMemoryInputStream empty(&kNothing, 0);
    std::unique_ptr<wxFileConfig> config = config_from_stream(empty);
    // User sentences go under [Languages/<key>], where the next start reads them.
    config->SetPath(kLanguagesPath);
    return config;
}

Result save_config(wxFileConfig& config, const wxString& path, std::string* written) {
    wxLogNull quiet;
    // Tested before Save, which would drop a line that does not convert; such a configuration is
    // refused rather than written short.
    if (!group_is_latin1(config, "/"))
        return fail(Failure::Refused, path, from_utf8(tr("holds characters that ISO-8859-1 cannot store")));
    wxMemoryOutputStream out;
    if (!config.Save(out, wxConvISO8859_1))
        return fail(Failure::CannotWrite, path, from_utf8(tr("cannot form the file")));
    const size_t size = size_t(out.GetSize());
    std::string bytes(size, '\0');
    // With size 0 the copy is skipped and an empty file is written.
    if (size && out.CopyTo(&bytes[0], size) != size)
        return fail(Failure::CannotWrite, path, from_utf8(tr("cannot form the file")));
    Result r = safe_replace_contents(path, bytes);
    // `written` is filled only after the replace succeeds, so it always matches what is on disk.
    if (r && written) *written = std::move(bytes);
    return r;
}

Result save_config(const IniEdit& text, const wxString& path, std::string* written) {
    if (!text.AllLatin1())
        return fail(Failure::Refused, path, from_utf8(tr("holds characters that ISO-8859-1 cannot store")));
    std::string bytes = text.Text();
    Result r = safe_replace_contents(path, bytes);
    if (r && written) *written = std::move(bytes);
    return r;
}

Startup start_configuration(language_list_t& catalogue) {
    Startup s;
    // The built-in table goes in first; the languages of config.ini are then merged into it.
    load_builtin_languages(catalogue);
    s.dataDir = user_data_dir();
    s.configPath = config_file_path(s.dataDir);
    if (ensure_user_data_dir(s.dataDir)) {
        Expected<std::unique_ptr<wxFileConfig>> read = read_user_config(s.dataDir, catalogue);
        if (read)
            s.config = std::move(*read);
        else
            s.configError = read.error();
        // Set only when the folder exists; a read that succeeded leaves configError at its
        // default, which is success.
        s.configUnreadable = !s.configError.ok();
    } else {
        s.error = from_utf8(trf("Unable to create directory \"%s\"", s.dataDir.utf8_string()));
    }
    // When the folder could not be made, the file is missing, or it could not be read, the empty
    // default configuration stands in, with current path /Languages.
    if (!s.config) s.config = make_default_config();
    return s;
}
