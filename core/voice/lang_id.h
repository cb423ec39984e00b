// Changing the one-byte language identifier (byte 18) of a voice file or header image.
#pragma once
#include <cstdint>
#include <wx/string.h>

#include "io/result.h"

// Rewrites the voice file `target` through "<file>.tmp" beside the file really
// written (a unique name when that one is taken) with byte 18 set to `langId`; every
// other byte is kept. A file that is no well-formed voice file is refused before
// anything is written. The target is replaced only when the temporary file is
// complete and on disk.
Result change_language_id(const wxString& target, uint8_t langId);

// The same for the header image of a work folder: it must pass as a header image,
// and a link at its name is replaced itself, never written through.
Result change_header_image_language_id(const wxString& image, uint8_t langId);

class VoiceSet;
// The same on the set's header image (the next export carries it).
Result change_language_id(const VoiceSet& set, uint8_t langId);
