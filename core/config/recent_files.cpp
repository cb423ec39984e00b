/*
 * Keeps the recent-files list in memory and mirrors it to a state file. Each change reloads the
 * file, edits the list, then writes the whole list back, so the returned Result reports only that
 * write.
 */
#include "config/recent_files.h"

#include <algorithm>

#include "config/state_files.h"

// A path with "\r" or "\n" would split into two lines of the file and come back as two wrong
// entries.
bool storable_path(const wxString& path) {
    return path.StartsWith("/") && path.find_first_of("\r\n") == wxString::npos;
}

RecentFiles::RecentFiles(const wxString& file) : m_file(file) { Reload(); }

void RecentFiles::Reload() {
    m_entries.clear();
    // A hand-edited file may hold anything: blank or relative lines and repeats are skipped.
    for (const wxString& line : read_state_lines(m_file)) {
        // The cap is checked before each line, so once nine distinct paths are kept the rest of
        // the file is ignored.
        if (m_entries.size() == kMaxEntries) break;
        if (storable_path(line) && std::find(m_entries.begin(), m_entries.end(), line) == m_entries.end())
            m_entries.push_back(line);
    }
}

Result RecentFiles::Save() const { return write_state_lines(m_file, m_entries); }

Result RecentFiles::Add(const wxString& path) {
    if (!storable_path(path)) return Result();
    Reload();
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
    m_entries.insert(m_entries.begin(), path);
    // Removing equal paths first keeps entries unique, so only a new path can push the ninth entry
    // out.
    if (m_entries.size() > kMaxEntries) m_entries.resize(kMaxEntries);
    return Save();
}

Result RecentFiles::Remove(const wxString& path) {
    Reload();
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
    return Save();
}
