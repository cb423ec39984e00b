#include "speech/espeak_engine.h"

#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <mutex>

#include "base/translate.h"

namespace {

std::mutex g_lock;  // eSpeak NG is one global state
int g_rate = 0;     // its sample rate once initialised; -1 when that failed

// What one espeak_Synth call has spoken so far.
struct Collected {
    std::vector<float> samples;
};

int collect(short* wav, int count, espeak_EVENT* events) {
    if (wav && count > 0 && events) {
        auto* out = static_cast<Collected*>(events->user_data);
        for (int i = 0; i < count; ++i) out->samples.push_back(float(wav[i]) / 32768.0f);
    }
    return 0;  // go on
}

// Initialises once, under the lock. A missing data folder must not end the program
// (eSpeak NG exits without espeakINITIALIZE_DONT_EXIT).
Result ensure_initialised() {
    if (g_rate == 0) {
        g_rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (g_rate <= 0) g_rate = -1;
        else espeak_SetSynthCallback(collect);
    }
    if (g_rate < 0)
        return fail(Failure::Refused, "eSpeak NG",
                    // TRANSLATORS: said of the speech engine: "eSpeak NG: its voice data cannot be loaded ...".
                    from_utf8(tr("its voice data cannot be loaded (is espeak-ng-data installed?)")));
    return Result();
}

// The voice's languages: priority byte, then a zero-terminated name, until an empty one.
std::vector<wxString> languages_of(const espeak_VOICE& v) {
    std::vector<wxString> out;
    for (const char* p = v.languages; p && *p;) {
        const char* name = p + 1;
        if (!*name) break;
        out.push_back(wxString::FromUTF8(name));
        p = name + std::strlen(name) + 1;
    }
    return out;
}

bool starts_language(const wxString& language, const wxString& prefix) {
    if (prefix.empty()) return true;
    const wxString l = language.Lower(), p = prefix.Lower();
    return l.StartsWith(p) && (l.size() == p.size() || l[p.size()] == '-');
}

}  // namespace

Result espeak_speak(const wxString& text, const EspeakSettings& settings, AudioFrames& out) {
    std::lock_guard<std::mutex> hold(g_lock);
    Result r = ensure_initialised();
    if (!r) return r;
    // TRANSLATORS: after the engine's name: "eSpeak NG: no voice was chosen".
    if (settings.voice.empty()) return fail(Failure::Refused, "eSpeak NG", from_utf8(tr("no voice was chosen")));
    if (espeak_SetVoiceByName(settings.voice.utf8_str()) != EE_OK)
        // TRANSLATORS: said of the speech engine: "eSpeak NG: has no voice 'de+f9'".
        return fail(Failure::Refused, "eSpeak NG", from_utf8(trf("has no voice '%s'", settings.voice.utf8_string())));
    // Every parameter is set each time: a call must not inherit the last one's.
    espeak_SetParameter(espeakRATE, settings.rate, 0);
    espeak_SetParameter(espeakPITCH, settings.pitch, 0);
    espeak_SetParameter(espeakRANGE, 50, 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    espeak_SetParameter(espeakPUNCTUATION, espeakPUNCT_NONE, 0);
    espeak_SetParameter(espeakCAPITALS, 0, 0);
    espeak_SetParameter(espeakWORDGAP, 0, 0);

    Collected collected;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const espeak_ERROR e = espeak_Synth(utf8.data(), utf8.length() + 1, 0, POS_CHARACTER, 0,
                                        espeakCHARS_UTF8, nullptr, &collected);
    if (e != EE_OK || espeak_Synchronize() != EE_OK)
        // TRANSLATORS: said of the speech engine: "eSpeak NG: could not speak the text".
        return fail(Failure::Refused, "eSpeak NG", from_utf8(tr("could not speak the text")));
    if (collected.samples.empty())
        // TRANSLATORS: said of the speech engine: "eSpeak NG: spoke nothing for the text".
        return fail(Failure::Refused, "eSpeak NG", from_utf8(tr("spoke nothing for the text")));
    out.samples = std::move(collected.samples);
    out.rate = g_rate;
    out.channels = 1;
    return Result();
}

Expected<std::vector<EspeakVoice>> espeak_voices(const wxString& language) {
    std::lock_guard<std::mutex> hold(g_lock);
    Result r = ensure_initialised();
    if (!r) return r.error();
    std::vector<EspeakVoice> out;
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v && *v; ++v) {
        const std::vector<wxString> languages = languages_of(**v);
        if (languages.empty()) continue;
        bool match = false;
        for (const wxString& l : languages) match = match || starts_language(l, language);
        if (!match) continue;
        out.push_back({languages.front(), wxString::FromUTF8((*v)->identifier ? (*v)->identifier : ""),
                       wxString::FromUTF8((*v)->name ? (*v)->name : "")});
    }
    return out;
}

Expected<std::vector<EspeakVoice>> espeak_voices_like(const wxString& voice) {
    Expected<std::vector<EspeakVoice>> all = espeak_voices();
    if (!all) return all;
    for (const EspeakVoice& v : *all) {
        const wxString file = v.identifier.AfterLast('/');
        if (v.identifier.IsSameAs(voice, false) || file.IsSameAs(voice, false)) return espeak_voices(v.language);
    }
    return all;
}
