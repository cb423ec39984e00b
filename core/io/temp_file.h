// Temporary files that become a file by a rename: created exclusively beside the file
// they replace, never through a link, removed on failure and on INT, TERM or HUP, and
// named so that the stale ones of a killed process can be told apart and removed.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>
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

// A folder that becomes a folder by a rename: "<target>.<pid>.<8 hex digits>.tmp"
// beside `target`, filled with new files of their final names, then renamed to
// `target` in one step. Until then it and its files are removed on failure and on
// INT, TERM or HUP; the remains of a killed process go with its stale temporaries.
class TempFolder {
public:
    TempFolder() = default;
    // Removes the folder and the files made in it unless it was committed.
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    Result Create(const std::string& target, const wxString& subject);
    // A new file `name` in the folder, open for binary writing in `out`.
    Result CreateFile(const std::string& name, const wxString& subject, File& out);
    // Renames the folder to its target. `taken` is set when the target has appeared
    // meanwhile (anything but an empty folder); the folder is removed on any failure.
    Result Commit(const wxString& subject, bool& taken);
    void Discard();

    const std::string& path() const { return m_path; }

private:
    std::string m_path, m_target;
    size_t m_slot = 0;
    bool m_live = false;
    struct Made {
        std::unique_ptr<char[]> path;  // held still for the signal handler
        size_t slot;
    };
    std::vector<Made> m_files;
};

// Removes, from the folder of `target`, the temporary files of the pattern above for
// `target` that no running process holds: their process has ended and nobody has them
// locked. With `tmpSuffixName`, also "<target>.tmp" when nobody holds it and it has
// not changed for a minute, since that name carries no process number. A temporary
// folder of that pattern goes with the plain files in it. Reports nothing.
void remove_stale_temporaries(const std::string& target, bool tmpSuffixName = false);

// The same for every target in `folder` whose file name starts with `prefix`.
void remove_stale_temporaries_in(const std::string& folder, const std::string& prefix);

// Syncs the folder that holds `path`. False when it cannot be opened or synced.
bool sync_folder_of(const std::string& path);
