// The voices and work folders opened last, most recent first, kept in a file of the
// state folder: one absolute path a line. Each change first reads the file again, so
// that two windows running at once keep each other's entries; the list changes even
// when the file cannot be written, and the result says why.
#pragma once
#include <vector>
#include <wx/string.h>

#include "io/result.h"

class RecentFiles {
public:
    static constexpr size_t kMaxEntries = 9;

    // The list kept in `file`, read at once; an absent or unreadable file gives an empty list.
    explicit RecentFiles(const wxString& file);

    const std::vector<wxString>& Entries() const { return m_entries; }
    // Puts `path` (absolute) first: an equal entry moves up, the oldest past kMaxEntries goes.
    // A path that the file cannot hold (relative, or with a line break) is left out.
    Result Add(const wxString& path);
    // Takes `path` out of the list.
    Result Remove(const wxString& path);

private:
    void Reload();
    Result Save() const;

    wxString m_file;
    std::vector<wxString> m_entries;
};

// Whether `path` can be kept in a state file: absolute, on one line.
bool storable_path(const wxString& path);
