// Speech from eSpeak NG, the built-in engine: a text spoken into frames in memory.
// The library keeps one global state and is not re-entrant, so every call here takes
// one lock; callers on other threads simply wait their turn.
#pragma once
#include <vector>
#include <wx/string.h>

#include "convert/audio_frames.h"
#include "io/result.h"

// eSpeak NG's ranges: words per minute and pitch (0 low, 100 high).
constexpr int kMinSpeechRate = 80, kMaxSpeechRate = 450, kDefaultSpeechRate = 160;
constexpr int kMinSpeechPitch = 0, kMaxSpeechPitch = 100, kDefaultSpeechPitch = 50;

struct EspeakSettings {
    wxString voice;  // an eSpeak NG voice ("de", "en-gb", "gmw/de", "de+f3")
    int rate = kDefaultSpeechRate;
    int pitch = kDefaultSpeechPitch;
};

struct EspeakVoice {
    wxString language;    // its first language ("de", "en-gb-scotland")
    wxString identifier;  // what --voice takes ("gmw/de")
    wxString name;        // its given name ("German")
};

// Speaks `text` (plain text; nothing in it is read as markup) as mono 16-bit frames at
// eSpeak NG's own rate. Fails with one line when the data cannot be found, the voice
// is unknown, or nothing was spoken.
Result espeak_speak(const wxString& text, const EspeakSettings& settings, AudioFrames& out);

// The installed voices in eSpeak NG's order; with `language` ("de", "en", "pt-br")
// those whose languages start with it (at a '-' boundary, case ignored).
Expected<std::vector<EspeakVoice>> espeak_voices(const wxString& language = wxString());
// The voices of the language that voice `voice` ("en", "gmw/en") speaks: "en" is British
// English, and lists its accents, not every English voice. All of them when no
// installed voice has that name.
Expected<std::vector<EspeakVoice>> espeak_voices_like(const wxString& voice);
