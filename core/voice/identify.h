// Identifying a voice against the catalogue by its header values.
#pragma once
#include <string>
#include <vector>
#include <wx/string.h>
#include "io/result.h"
#include "voice/header.h"

struct language_t;
class language_list_t;
class ByteSource;

struct Identification {
    const language_t* full = nullptr;    // HeaderSize, SampleCount and Tatoo all equal
    const language_t* langId = nullptr;  // LangId equal
    bool haveHeader = false;             // the image gave every value
    VoiceHeader header;
};

// Pure matching: walks the whole catalogue; the last qualifying record wins each answer.
Identification match_voice(const language_list_t& catalogue, const VoiceHeader& header);

// Reads the header summary of an open header image and matches it. An image too
// short to give every value has no full match and no LangId match. Writes nothing.
Identification identify_header(const language_list_t& catalogue, const ByteSource& image);

// The catalogue's languages with the voice's header size and sample count, in
// catalogue order: those a voice without a full match can be read as.
std::vector<const language_t*> languages_of_layout(const language_list_t& catalogue, const VoiceHeader& header);

class VoiceSet;
// What loading a set does for a voice without a full match: writes base +
// "_langdesc.ini", for the user to copy into config.ini. Success when the voice was
// identified and there was nothing to write.
Result describe_unknown_voice(const VoiceSet& set);

// Writes the language description file for a voice without a full match:
// the five entries of group Languages/la_na, as wxFileConfig saves them. A link at
// `path` is replaced by the file, not followed.
Result write_language_description(const wxString& path, const VoiceHeader& header);
// The text of that file (ISO-8859-1 bytes).
std::string language_description_text(const VoiceHeader& header);
