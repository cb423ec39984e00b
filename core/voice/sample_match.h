// The one comparison of a work folder's file with the voice file it was extracted
// from: the listing of work an extract would overwrite, the samples Revert may take
// back, and an extract that rewrites only what differs all ask it.
#pragma once
#include <cstdint>
#include <wx/string.h>

class ByteSource;

// True when the file at `path` holds exactly the `length` bytes of `voice` at
// `offset`. A missing or unreadable file does not. With `ownFile`, the file must also
// be a regular file of its own (no link, one name), the same one once opened: one
// that is shared would change with what it is shared with.
bool holds_voice_bytes(const ByteSource& voice, uint64_t offset, uint64_t length, const wxString& path,
                       bool ownFile = false);
