/*
 * Reads and writes one language's speech settings in its config group. Reading starts from
 * default_engine() for the key, then lays the saved config.ini text over it, then this editor's
 * unsaved configuration, so later layers win. Sample texts are written both to the configuration
 * and to the catalogue record.
 */
#include "speech/speech_settings.h"

#include <wx/confbase.h>
#include <wx/fileconf.h>

#include "config/configuration.h"
#include "lang/language.h"

namespace {

// An absolute path with a trailing slash ("/Languages/de/"), so entry names append directly.
wxString group_of(const language_t& lang) { return "/Languages/" + lang.key + "/"; }

void read_from(wxConfigBase& config, const language_t& lang, SpeechEngine& engine) {
    const wxString group = group_of(lang);
    wxString text;
    if (config.Read(group + "SpeechVoice", &text)) engine.espeak.voice = text;
    if (config.Read(group + "SpeechCommand", &text)) engine.command = text;
    long v = 0;
    // An absent entry, or a rate or pitch outside its limits, leaves the value from the earlier
    // layer.
    if (config.Read(group + "SpeechRate", &v) && v >= kMinSpeechRate && v <= kMaxSpeechRate) engine.espeak.rate = int(v);
    if (config.Read(group + "SpeechPitch", &v) && v >= kMinSpeechPitch && v <= kMaxSpeechPitch)
        engine.espeak.pitch = int(v);
}

}  // namespace

SpeechEngine read_speech_settings(const language_t& lang, const std::string& saved, wxConfigBase* mine) {
    SpeechEngine engine = default_engine(lang.key);
    // The saved text is read first so that `mine`, read next, overrides it.
    if (!saved.empty()) read_from(*config_from_bytes(saved), lang, engine);
    if (mine) read_from(*mine, lang, engine);
    return engine;
}

void write_speech_settings(wxConfigBase& config, const language_t& lang, const SpeechEngine& engine) {
    const wxString group = group_of(lang);
    config.Write(group + "SpeechVoice", engine.espeak.voice);
    config.Write(group + "SpeechRate", long(engine.espeak.rate));
    config.Write(group + "SpeechPitch", long(engine.espeak.pitch));
    config.Write(group + "SpeechCommand", engine.command);
}

void set_sample_text(wxConfigBase& config, language_t& lang, long n, const wxString& text) {
    // n is 1-based and out-of-range n changes nothing. For example, n = 1 writes "Sample_001" and
    // sets sample_texts index 0.
    if (n < 1 || n > lang.SampleCount) return;
    config.Write(group_of(lang) + wxString::Format("Sample_%03ld", n), text);
    lang.sample_texts.set(size_t(n - 1), text);
}
