// Which speech voice speaks each catalogue language: the eSpeak NG voice, and the
// language tag an outside engine is given for {lang}. One table for every language.
#pragma once
#include <wx/string.h>

struct SpeechLanguage {
    wxString tag;          // BCP 47 language tag ("de", "en-GB"): what {lang} stands for
    wxString espeakVoice;  // the eSpeak NG voice; empty when eSpeak NG has none for it
};

// The speech language of catalogue key `key` ("de", "en_gb_2"). A key the table does
// not know (a language of the user's own config.ini) gets its key as the tag, with
// '_' read as '-', and no eSpeak NG voice: the user picks one.
SpeechLanguage speech_language(const wxString& key);
