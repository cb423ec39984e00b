// Temporary files that become a file by a rename: created exclusively beside the file
// they replace, never through a link, removed on failure and on INT, TERM or HUP, and
// named so that the stale ones of a killed process can be told apart and removed.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <wx/string.h>

#include "io/file_io.h"
#include "io/result.h"

class TempFile {
public:
    // Not yet created.
    TempFile() = default;
    // Removes the file unless it was committed.
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Creates the temporary file for `target` (the path that the rename will replace,
    // as it is: a link there is replaced, not followed), open for binary writing in
    // `out`. Its name is `preferred` when that is given and free, else
    // "<target>.<pid>.<8 hex digits>.tmp". `subject` names the file in failures.
    Result Create(const std::string& target, const std::string& preferred, const wxString& subject, File& out);

    // Renames the file over the target. With `sync`, the data reach the disk first
    // (the caller has closed `out` after File::Sync) and the folder is synced after.
    Result Commit(bool sync);
    // Removes the file now.
    void Discard();

    const std::string& path() const { return m_path; }

private:
    std::string m_target;
    std::string m_path;
    wxString m_subject;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    size_t m_slot = 0;
    bool m_live = false;
};

// Removes, from the folder of `target`, the temporary files of the pattern above for
// `target`, and `preferred` (when given), that no running process holds: their
// process has ended and nobody has them locked. `preferred` also has to be a minute
// old, since it carries no process number. Reports nothing.
void remove_stale_temporaries(const std::string& target, const std::string& preferred = std::string());

// The same for every target in `folder` whose file name starts with `prefix`.
void remove_stale_temporaries_in(const std::string& folder, const std::string& prefix);

// Syncs the folder that holds `path`. False when it cannot be opened or synced.
bool sync_folder_of(const std::string& path);
