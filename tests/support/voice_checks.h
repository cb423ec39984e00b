// The voice checks' answers in the shape the tests' tables compare: accepted or
// not, the header, and the one-line reason of a refusal.
#pragma once
#include <vector>
#include <wx/string.h>

#include "io/byte_source.h"
#include "voice/header.h"

namespace voice_checks {

inline bool voice_file(const ByteSource& src, VoiceHeader& header, std::vector<SampleEntry>* table,
                       wxString* reason) {
    const Expected<VoiceHeader> r = check_voice_file(src, table);
    if (!r) {
        if (reason) *reason = from_utf8(r.error().detail());
        return false;
    }
    header = *r;
    return true;
}

inline bool header_image(const ByteSource& src, VoiceHeader& header, wxString* reason) {
    const Expected<VoiceHeader> r = check_header_image(src);
    if (!r) {
        if (reason) *reason = from_utf8(r.error().detail());
        return false;
    }
    header = *r;
    return true;
}

}  // namespace voice_checks
