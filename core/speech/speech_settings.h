// What the user chose for speaking a language, and the sample texts they corrected
// for the engine, kept in config.ini in that language's group ("[Languages/de]"):
// SpeechVoice, SpeechRate, SpeechPitch, SpeechCommand, and the language's own
// Sample_NNN entries. The window writes them into its configuration and saves it
// with the merging save, so two editors keep each other's changes.
#pragma once
#include <wx/string.h>

#include "speech/speak_samples.h"

class wxConfigBase;
struct language_t;

// The settings of `lang`: the engine default_engine() gives, with what `saved` (the
// text of config.ini, may be empty) and then `mine` (this editor's configuration,
// may be null: its changes not saved yet) set for the language. A value out of range
// is ignored.
SpeechEngine read_speech_settings(const language_t& lang, const std::string& saved, wxConfigBase* mine);
void write_speech_settings(wxConfigBase& config, const language_t& lang, const SpeechEngine& engine);

// Sample n's text becomes `text`: in `config` as the language's Sample_NNN entry, and
// in the catalogue's record `lang`, so that it is spoken and shown from now on.
void set_sample_text(wxConfigBase& config, language_t& lang, long n, const wxString& text);
