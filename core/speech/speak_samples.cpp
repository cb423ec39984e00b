/*
 * Turns sample texts into speech and writes the result as a voice's samples. speak_samples builds
 * one SampleSpeaker and passes it each number, usually chosen by samples_to_speak. Speak and
 * Preview both go through SpeechOf, which checks the number and the text, measures the voice once
 * through Measure, then calls speak_text. speak_text runs the user's command when one is set and
 * eSpeak NG otherwise. The survey and format kept by Measure are reused for every later sample.
 */
#include "speech/speak_samples.h"

#include <numeric>

#include "base/translate.h"
#include "i18n/number_text.h"
#include "lang/language.h"
#include "convert/voice_format.h"
#include "speech/speech_languages.h"
#include "voice/revert_sample.h"
#include "voice/voice_set.h"

Result speak_text(const SpeechEngine& engine, const wxString& text, const wxString& lang, AudioFrames& out) {
    if (engine.UsesCommand()) return run_speech_command(engine.command, text, lang, out, engine.limits);
    return espeak_speak(text, engine.espeak, out);
}

SpeechEngine default_engine(const wxString& key) {
    SpeechEngine engine;
    engine.espeak.voice = speech_language(key).espeakVoice;
    return engine;
}

wxString speech_text(const VoiceSet& set, long n) {
    const language_t* language = set.Language();
    // Sample numbers start at 1 and the language's texts at 0, so sample 1 reads SampleText(0).
    return language ? language->SampleText(n - 1) : wxString();
}

SampleSpeaker::SampleSpeaker(const VoiceSet& set, SpeechEngine engine)
    : m_set(set), m_engine(std::move(engine)),
      m_lang(speech_language(set.Language() ? set.Language()->key : wxString()).tag) {}

Result SampleSpeaker::Measure() {
    // m_measured makes this run once per speaker, so samples that Speak writes later never change
    // m_samples: each sample's loudness and margins come from the voice as it was before any was
    // spoken.
    if (m_measured) return Result();
    m_samples = survey_samples(m_set);
    if (!voice_format(m_set, m_samples, 0, m_format))
        return fail(Failure::Refused, m_set.SampleBase(),
                    // TRANSLATORS: after the voice's name: "Meine Stimme: no sample of the voice ...".
                    from_utf8(tr("no sample of the voice is a readable WAV file, so its format is unknown")));
    m_measured = true;
    return Result();
}

ConvertOptions SampleSpeaker::OptionsFor(long n) const {
    // The silence around the speech follows the voice's own samples, as a replace from a file does.
    ConvertOptions options;
    options.margins = median_margins(m_samples, n);
    return options;
}

Result SampleSpeaker::SpeechOf(long n, const wxString& text, AudioFrames& speech) {
    // The number and the text are checked before Measure, so a bad request fails without surveying
    // the voice.
    if (n < 1 || n > m_set.SampleCount())
        return fail(Failure::Refused, wxString(),
                    from_utf8(trf("sample number %d is outside 1..%d", n, m_set.SampleCount())));
    const wxString said = text.empty() ? speech_text(m_set, n) : text;
    if (said.empty())
        return fail(Failure::Refused, wxString(),
                    from_utf8(trf("sample %s has no text to speak; give it one first", three_digits(n))));
    Result r = Measure();
    if (!r) return r;
    return speak_text(m_engine, said, m_lang, speech);
}

Result SampleSpeaker::Speak(long n, const wxString& text, ReplaceReport* report) {
    AudioFrames speech;
    const Result r = SpeechOf(n, text, speech);
    if (!r) return r;
    // TRANSLATORS: what a failure of converting spoken sample 042 is about:
    // "the speech of sample 042: only silence".
    const wxString subject = from_utf8(trf("the speech of sample %s", three_digits(n)));
    return replace_sample_as(m_set, n, speech, subject, m_format, median_loudness(m_samples, n), OptionsFor(n),
                             report);
}

Result SampleSpeaker::Preview(long n, const wxString& text, Converted& out) {
    AudioFrames speech;
    const Result r = SpeechOf(n, text, speech);
    if (!r) return r;
    return convert_take(speech, m_format, median_loudness(m_samples, n), OptionsFor(n), out);
}

std::vector<long> samples_to_speak(const VoiceSet& set, SpeakWhich which, const std::vector<long>& listed) {
    if (which == SpeakWhich::Listed) return listed;
    std::vector<long> all(size_t(set.SampleCount()));
    std::iota(all.begin(), all.end(), 1L);
    // Without an original voice file there is nothing to compare with, so every sample counts as
    // unchanged.
    if (which == SpeakWhich::All || set.OriginalVoicePath().empty()) return all;
    const std::vector<long> changed = changed_samples(set);
    std::vector<long> unchanged;
    // c only moves forward, so changed must be ascending. For example, changed {2, 5} over samples
    // 1 to 5 keeps {1, 3, 4}.
    size_t c = 0;
    for (long n : all) {
        while (c < changed.size() && changed[c] < n) ++c;
        if (c == changed.size() || changed[c] != n) unchanged.push_back(n);
    }
    return unchanged;
}

Result speak_samples(const VoiceSet& set, const SpeechEngine& engine, const std::vector<long>& numbers,
                     std::vector<ReplaceReport>& written, const std::atomic<bool>* cancel,
                     const std::function<void(const ReplaceReport&)>& done) {
    SampleSpeaker speaker(set, engine);
    for (long n : numbers) {
        // Cancel is checked only between samples, so a sample being spoken is finished and
        // reported in written.
        if (cancel && cancel->load()) break;
        ReplaceReport report;
        const Result r = speaker.Speak(n, wxString(), &report);
        // The first failure returns at once; the reports already in written, and the samples they
        // describe, stay.
        if (!r) return r;
        written.push_back(report);
        if (done) done(report);
    }
    return Result();
}
