/*
 * Locates the state folder by the XDG rules and reads and writes its line-based files. Reads take
 * at most kStateFileLimit bytes of a regular file and split them into UTF-8 lines. Writes create
 * the folder when needed, join the lines and hand the text to safe_replace_contents.
 */
#include "config/state_files.h"

#include <string>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "io/file_io.h"
#include "io/safe_replace.h"

namespace {
constexpr const char kAppFolder[] = "Tembrix";
}

wxString xdg_app_dir(const char* variable, const char* underHome) {
    wxString base;
    // Only an absolute value is used; an unset, empty or relative one falls back to the home
    // folder.
    if (wxGetEnv(variable, &base) && base.StartsWith("/")) return base + "/" + kAppFolder;
    wxString home;
    if (!wxGetEnv("HOME", &home) || home.empty()) home = wxGetHomeDir();
    return home + "/" + underHome + "/" + kAppFolder;
}

wxString user_state_dir() { return xdg_app_dir("XDG_STATE_HOME", ".local/state"); }

wxString recent_files_path(const wxString& stateDir) { return stateDir + "/recent"; }

wxString recent_folders_path(const wxString& stateDir) { return stateDir + "/folders"; }
wxString recording_options_path(const wxString& stateDir) { return stateDir + "/recording"; }

std::vector<wxString> read_state_lines(const wxString& path) {
    std::vector<wxString> lines;
    File in;
    // A regular file only: a FIFO in its place would hold the window at its start.
    if (!open_for_reading(path, in)) return lines;
    // The buffer is filled by one fread and shrunk to the count it returns, so a longer file is
    // cut at the limit.
    std::string bytes(kStateFileLimit, '\0');
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), in.fp()));
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // A line cut off by the size limit is dropped rather than read as a shorter path.
        if (end == std::string::npos) {
            if (bytes.size() == kStateFileLimit) break;
            end = bytes.size();
        }
        std::string line = bytes.substr(start, end - start);
        // Removing a "\r" before the "\n" makes CRLF files give the same lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(wxString::FromUTF8(line.data(), line.size()));
        start = end + 1;
    }
    return lines;
}

Result write_state_lines(const wxString& path, const std::vector<wxString>& lines) {
    const wxString folder = wxFileName(path).GetPath();
    if (!wxDirExists(folder)) {
        // wxLogNull silences wxWidgets' error dialogs during Mkdir; success is judged by checking
        // the folder again.
        wxLogNull quiet;
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        if (!wxDirExists(folder)) return fail(Failure::CannotCreate, folder, from_utf8(tr("cannot create the folder")));
    }
    std::string text;
    for (const wxString& line : lines) {
        const wxScopedCharBuffer utf8 = line.utf8_str();
        text.append(utf8.data(), utf8.length());
        // Every line, the last too, ends with "\n", so an empty list writes an empty file.
        text += '\n';
    }
    return safe_replace_contents(path, text);
}
