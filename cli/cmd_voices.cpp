// tembrix-vpm voices: the eSpeak NG voices, for speak --voice.
#include "cli/commands.h"
#include "speech/espeak_engine.h"
#include "speech/speech_languages.h"

int cmd_voices(const Args& args) {
    // A catalogue key ("en_gb") lists the voices of its language; anything else is
    // taken as a language of eSpeak NG's own ("en", "pt-br").
    wxString language = from_utf8(args.text("LANG"));
    const wxString voice = language.empty() ? wxString() : speech_language(language).espeakVoice;
    language.Replace("_", "-");
    const Expected<std::vector<EspeakVoice>> voices = voice.empty() ? espeak_voices(language) : espeak_voices_like(voice);
    if (!voices) return fail(voices.error());
    for (const EspeakVoice& v : *voices) print_line(v.language + "\t" + v.identifier + "\t" + v.name);
    return finish_output(kExitOk);
}
