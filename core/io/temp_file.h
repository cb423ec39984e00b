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
    // `out`. Its name is "<target>.tmp" with `tmpSuffixName` when that name is free,
    // else "<target>.<pid>.<8 hex digits>.tmp". `subject` names the file in failures.
    // With `lock` it is locked until `out` closes, which keeps the cleanup of a process
    // on another machine (a shared folder) away from it; a batch of many files that
    // closes each before the next skips that.
    Result Create(const std::string& target, bool tmpSuffixName, const wxString& subject, File& out,
                  bool lock = true);

    // Renames the file over its target. With `sync` the folder is synced after (the
    // caller has synced the data: File::Sync before closing `out`).
    Result Commit(const wxString& subject, bool sync);
    // Removes the file now.
    void Discard();

    const std::string& path() const { return m_path; }

private:
    bool StillOurs() const;

    // Kept small: an import holds one for every sample until all are written.
    std::string m_path;
    size_t m_targetLength = 0;  // the target is the start of m_path
    // The file "<target>.tmp" was created as, when it has that name: another run may
    // have removed it and taken the name since. A process-numbered name is never reused.
    bool m_shared = false;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    size_t m_slot = 0;
    bool m_live = false;
};

// Removes, from the folder of `target`, the temporary files of the pattern above for
// `target` that no running process holds: their process has ended and nobody has them
// locked. With `tmpSuffixName`, also "<target>.tmp" when nobody holds it and it has
// not changed for a minute, since that name carries no process number. Reports nothing.
void remove_stale_temporaries(const std::string& target, bool tmpSuffixName = false);

// The same for every target in `folder` whose file name starts with `prefix`.
void remove_stale_temporaries_in(const std::string& folder, const std::string& prefix);

// Syncs the folder that holds `path`. False when it cannot be opened or synced.
bool sync_folder_of(const std::string& path);
