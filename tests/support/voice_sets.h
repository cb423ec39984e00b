// The voice set of a work folder a test made, opened as the tool and the window
// open it; a set that does not open ends the test with the reason.
#pragma once
#include <stdexcept>
#include <string>

#include "lang/builtin_table.h"
#include "lang/language.h"
#include "voice/voice_set.h"

namespace voice_sets {

// The built-in table, loaded once for the whole test program.
inline const language_list_t& builtin() {
    static const language_list_t catalogue = [] {
        language_list_t c;
        load_builtin_languages(c);
        return c;
    }();
    return catalogue;
}

// Opens the set of sample base `base` (UTF-8) against `catalogue` (none: an empty
// one, so no language is identified).
inline VoiceSet at(const std::string& base, const language_list_t* catalogue = nullptr) {
    static const language_list_t kNone;
    Expected<VoiceSet> set = VoiceSet::Load(wxString::FromUTF8(base), catalogue ? *catalogue : kNone);
    if (!set) throw std::runtime_error("cannot open the voice set: " + set.error().message());
    return std::move(*set);
}

}  // namespace voice_sets
