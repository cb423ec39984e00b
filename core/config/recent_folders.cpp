/*
 * Maps each folder kind to the last folder used for it, stored as "key=folder" lines. Get reads
 * the map loaded by the constructor, while SetFromFile reloads, changes one key and rewrites every
 * line, so keys it does not know survive.
 */
#include "config/recent_folders.h"

#include <vector>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "config/recent_files.h"
#include "config/state_files.h"

const char* folder_key(FolderKind kind) {
    switch (kind) {
        case FolderKind::Voice: return "voice";
        case FolderKind::Audio: return "audio";
    }
    return "";
}

RecentFolders::RecentFolders(const wxString& file) : m_file(file) { Reload(); }

void RecentFolders::Reload() {
    m_folders.clear();
    for (const wxString& line : read_state_lines(m_file)) {
        const int eq = line.Find('=');
        // Find gives -1 for a line without "=", and 0 for an empty key; both are skipped.
        if (eq <= 0) continue;
        const wxString folder = line.Mid(size_t(eq) + 1);
        // A later line with the same key overwrites an earlier one.
        if (storable_path(folder)) m_folders[line.Left(size_t(eq))] = folder;
    }
}

wxString RecentFolders::Get(FolderKind kind) const {
    const auto it = m_folders.find(folder_key(kind));
    if (it == m_folders.end() || !wxDirExists(it->second)) return {};
    return it->second;
}

Result RecentFolders::SetFromFile(FolderKind kind, const wxString& path) {
    const wxString folder = wxFileName(path).GetPath();
    if (!storable_path(folder)) return Result();
    Reload();
    wxString& kept = m_folders[folder_key(kind)];
    if (kept == folder) return Result();
    kept = folder;
    std::vector<wxString> lines;
    // std::map visits keys in sorted order, so the file is always rewritten sorted by key.
    for (const auto& [key, value] : m_folders) lines.push_back(key + "=" + value);
    return write_state_lines(m_file, lines);
}
