// What the program remembers between runs besides config.ini (the recent files, the
// folders last used), kept in the user's state folder as small UTF-8 text files.
#pragma once
#include <vector>
#include <wx/string.h>

#include "io/result.h"

// Tembrix's folder under the XDG base folder that `variable` names (a relative one
// is invalid and ignored, as the XDG base directory rules ask), else under
// $HOME/`underHome` (for example ".config").
wxString xdg_app_dir(const char* variable, const char* underHome);
// $XDG_STATE_HOME/Tembrix, or ~/.local/state/Tembrix.
wxString user_state_dir();
// The files in it: the recent files list, and the folder last used per kind of file.
wxString recent_files_path(const wxString& stateDir);
wxString recent_folders_path(const wxString& stateDir);
// The recording window's options that outlive it ("reduce-noise" when set).
wxString recording_options_path(const wxString& stateDir);

// The lines of a state file, without their line ends; none when it is absent or
// cannot be read. Only its first kStateFileLimit bytes count.
constexpr size_t kStateFileLimit = 64 * 1024;
std::vector<wxString> read_state_lines(const wxString& path);
// Replaces the file with `lines` through the safe replace, creating its folder first.
Result write_state_lines(const wxString& path, const std::vector<wxString>& lines);
