// Replacing a file safely: the new bytes go to a temporary file in the same
// folder, reach the disk, and only then take the target's name.
#pragma once
#include <cstddef>
#include <string>
#include <wx/string.h>

// Writes `data` to `path`. False on any failure, and then an existing file is
// left as it was and no temporary file remains. A symbolic link at `path` is
// followed, so the file it names is the one replaced. Reports nothing.
bool replace_file_contents(const wxString& path, const void* data, size_t size);
inline bool replace_file_contents(const wxString& path, const std::string& bytes) {
    return replace_file_contents(path, bytes.data(), bytes.size());
}
