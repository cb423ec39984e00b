// The one way a file is replaced: the new bytes go to a temporary file beside the
// file really written, reach the disk, and only then take its name.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <wx/string.h>

#include "io/file_io.h"
#include "io/result.h"

struct ReplaceOptions {
    // The temporary file is "<file>.tmp", beside the file really written, when that
    // name is free. Otherwise, or when this is off, or when the name is taken (another
    // run's file, a planted link), it is "<file>.<pid>.<random>.tmp".
    bool tmpSuffixName = false;
    // A symbolic link at the path is followed, and the file it names replaced. Off for
    // the files of a work folder: a link found there is replaced itself, so that a
    // planted link cannot make the write land on another file.
    bool followLink = true;
};

// How a file of a work folder is written: a link at its name is replaced itself.
inline ReplaceOptions work_folder_file() {
    ReplaceOptions options;
    options.followLink = false;
    return options;
}

// Replaces the file `path` with what `write` puts into `out` (open for binary
// writing, positioned at its start). A symbolic link at `path` is followed: the file
// it names is replaced and the link stays. An existing file keeps its permission
// bits (and its owner, where the system allows). The temporary file is created
// exclusively and never through a link; it is flushed and synced, renamed into
// place, and the folder is synced. On any failure, of `write` or afterwards, and on
// INT, TERM or HUP, the temporary file is removed; the old file is left byte for byte
// as it was, and the result says why. Temporary files of the same target that a
// killed run left behind are removed first (see io/temp_file.h).
Result safe_replace(const wxString& path, const std::function<Result(File& out)>& write,
                    const ReplaceOptions& options = {});

// The same with the whole new content at hand.
Result safe_replace_contents(const wxString& path, const void* data, size_t size, const ReplaceOptions& options = {});
inline Result safe_replace_contents(const wxString& path, const std::string& bytes,
                                    const ReplaceOptions& options = {}) {
    return safe_replace_contents(path, bytes.data(), bytes.size(), options);
}
