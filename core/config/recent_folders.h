// The folder last used for each kind of file, so that a file dialog starts there;
// kept beside the recent files as "<key>=<folder>" lines.
#pragma once
#include <map>
#include <wx/string.h>

#include "io/result.h"

enum class FolderKind {
    Voice,  // voice files and the files of work folders (Open, Save as, Change language ID)
    Audio,  // sound files taken to replace a sample
};

// The key of a kind in the file: "voice", "audio".
const char* folder_key(FolderKind kind);

class RecentFolders {
public:
    // The folders kept in `file`, read at once; an absent or unreadable file gives none.
    explicit RecentFolders(const wxString& file);

    // The folder last used for `kind`; empty when none was, or it no longer exists.
    wxString Get(FolderKind kind) const;
    // Remembers the folder of `path`, a file of kind `kind` the user just used, and
    // saves at once (the file read again first, as other windows may have written it;
    // not written when it already holds that folder).
    Result SetFromFile(FolderKind kind, const wxString& path);

private:
    void Reload();

    wxString m_file;
    std::map<wxString, wxString> m_folders;  // by key, keys of other versions included
};
