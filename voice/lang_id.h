// Changing the one-byte language identifier (byte 18) of a voice file or header image.
#pragma once
#include <wx/string.h>

struct language_t;

struct LangIdResult {
    bool ok = false;
    wxString message;  // "Language ID set to <Name>" or "Changing language ID... Failed"
    wxString detail;   // one line saying why it failed (for the command line)
};

// Rewrites `target` through `target + ".tmp"` with byte 18 set to the low 8 bits
// of language.LangId; every other byte is kept. Renamed over the target only when
// the temporary file is complete and on disk.
LangIdResult change_language_id(const wxString& target, const language_t& language);
