// Speaking samples of a voice: the text of each through the chosen engine, then
// through the one conversion chain (the voice's format, trim, the loudness of its
// other samples, ceiling) and the one safe replace, as a file or a take is.
#pragma once
#include <atomic>
#include <functional>
#include <vector>
#include <wx/string.h>

#include "convert/replace_sample.h"
#include "convert/sample_survey.h"
#include "speech/espeak_engine.h"
#include "speech/speech_command.h"

class VoiceSet;

// The engine: eSpeak NG with its settings, or the user's command when one is given.
struct SpeechEngine {
    EspeakSettings espeak;
    wxString command;  // a program and its arguments with {text}, {out}, {lang}; empty: eSpeak NG
    CommandLimits limits;

    bool UsesCommand() const { return !command.empty(); }
};

// Speaks `text` with `engine`; `lang` is the language tag for {lang}.
Result speak_text(const SpeechEngine& engine, const wxString& text, const wxString& lang, AudioFrames& out);

// The engine a voice in language `key` starts with: its eSpeak NG voice (empty when
// eSpeak NG has none: the user picks one), the default rate and pitch.
SpeechEngine default_engine(const wxString& key);

// The text sample n of `set` is spoken from: its language's text; empty when none.
wxString speech_text(const VoiceSet& set, long n);

// One voice's samples spoken in a row. The voice is measured once, before the first:
// every sample gets the format most samples share and the median loudness of the
// other samples as they were, so that spoken samples do not steer each other.
class SampleSpeaker {
public:
    SampleSpeaker(const VoiceSet& set, SpeechEngine engine);

    // Speaks `text` (empty: the sample's own text) as sample `n`. Fails, writing
    // nothing, for a number outside the set, a sample without a text, or when the
    // engine or the conversion fails.
    Result Speak(long n, const wxString& text = wxString(), ReplaceReport* report = nullptr);
    // The same without writing: `out` receives the WAV file sample n would become.
    Result Preview(long n, const wxString& text, Converted& out);

private:
    Result Measure();
    // The speech of `text` (empty: the sample's own) for sample n, once checked.
    Result SpeechOf(long n, const wxString& text, AudioFrames& speech);
    // The conversion of sample n: the silence kept around it is the voice's usual.
    ConvertOptions OptionsFor(long n) const;

    const VoiceSet& m_set;
    SpeechEngine m_engine;
    wxString m_lang;
    bool m_measured = false;
    WavFormat m_format;
    std::vector<SampleFacts> m_samples;
};

// Which samples to speak.
enum class SpeakWhich { Listed, Unchanged, All };
// The numbers of `which`: `listed` as given, the samples that still equal the voice
// file's (all when there is no voice file to compare with), or every sample.
std::vector<long> samples_to_speak(const VoiceSet& set, SpeakWhich which, const std::vector<long>& listed);

// Speaks `numbers` one after another; `done` hears of each sample written. Stops at
// the first failure, or before the next sample once `cancel` is set: the samples
// written so far stay. `written` receives what was written.
Result speak_samples(const VoiceSet& set, const SpeechEngine& engine, const std::vector<long>& numbers,
                     std::vector<ReplaceReport>& written, const std::atomic<bool>* cancel = nullptr,
                     const std::function<void(const ReplaceReport&)>& done = {});
