// tembrix-vpm speak: samples spoken from their texts, through the same conversion as
// a replace from a file.
#include <algorithm>
#include <cstdio>
#include <wx/translation.h>

#include "cli/commands.h"
#include "edit/edit_texts.h"
#include "lang/language.h"
#include "speech/speak_samples.h"

namespace {

// The static_asserts keep the help's ranges those of the engine.
static_assert(kSpeakMinRate == kMinSpeechRate && kSpeakMaxRate == kMaxSpeechRate, "--rate is eSpeak NG's range");
static_assert(kSpeakMaxPitch == kMaxSpeechPitch, "--pitch is eSpeak NG's range");
static_assert(kSpeakCommandSeconds == CommandLimits{}.seconds, "the help states the command's time limit");

}  // namespace

// Returns 2 for a misused --text; fail's status for an out-of-range number, a missing voice, or
// the first sample that cannot be spoken; otherwise finish_output's result.
int cmd_speak(const Args& args) {
    Expected<VoiceSet> set = open_voice_set(from_utf8(args.text("FILE")));
    if (!set) return fail(set.error());
    const std::vector<long> listed = args.wholes("N");
    // --text replaces a single sample's text, so it is refused with no numbers or with several.
    if (args.has("--text") && listed.size() != 1) return usage_error(args,
                           // TRANSLATORS: --text is an option and N the sample numbers of the command line.
                           _("--text goes with exactly one N"));
    // The table's Whole(1) has already refused numbers below 1; only the upper bound depends on
    // the set.
    for (long n : listed)
        if (n > set->SampleCount())
            return fail(wxString::Format(_("sample number %ld is outside 1..%ld"), n, set->SampleCount()));

    const language_t* language = set->Language();
    // Without a language, the engine is chosen for an empty key; the options below override its
    // eSpeak NG settings only when they are given.
    SpeechEngine engine = default_engine(language ? language->key : wxString());
    if (args.has("--voice")) engine.espeak.voice = from_utf8(args.text("--voice"));
    if (args.has("--rate")) engine.espeak.rate = int(args.whole("--rate"));
    if (args.has("--pitch")) engine.espeak.pitch = int(args.whole("--pitch"));
    // --command is empty when not given; the next check refuses a run that has neither a command
    // in use nor an eSpeak NG voice.
    engine.command = from_utf8(args.text("--command"));
    if (!engine.UsesCommand() && engine.espeak.voice.empty())
        return fail(language ? wxString::Format(_("eSpeak NG has no voice for %s; choose one with --voice "
                                                  "('tembrix-vpm voices' lists them) or give --command"),
                                                language->Name)
                             : _("eSpeak NG has no voice for this voice; choose one with --voice ('tembrix-vpm voices' "
                                 "lists them) or give --command"));

    // --all wins over --unchanged, and the listed numbers count only when neither flag is given.
    const SpeakWhich which = args.has("--all") ? SpeakWhich::All
                             : args.has("--unchanged") ? SpeakWhich::Unchanged
                                                       : SpeakWhich::Listed;
    const wxString text = from_utf8(args.text("--text"));
    std::vector<long> numbers = samples_to_speak(*set, which, listed);
    // Named samples must all be speakable before any is written; of many, those
    // without a text are left out and named.
    std::vector<long> textless;
    // A given --text makes every sample speakable; without it, a sample is textless when
    // speech_text returns empty.
    for (long n : numbers)
        if (text.empty() && speech_text(*set, n).empty()) textless.push_back(n);
    // For listed numbers, the first textless one stops the run: with 'speak FILE 7' and sample 7
    // textless, nothing is written.
    if (!textless.empty() && which == SpeakWhich::Listed)
        return fail(wxString::Format(_("sample %03ld has no text to speak; give it one with --text"), textless[0]));
    if (!textless.empty()) {
        wxString names;
        for (long n : textless) names << (names.empty() ? "" : ", ") << wxString::Format("%03ld", n);
        numbers.erase(std::remove_if(numbers.begin(), numbers.end(),
                                     [&](long n) { return std::binary_search(textless.begin(), textless.end(), n); }),
                      numbers.end());
        const wxString leftOut = wxString::Format(_("left out, having no text to speak: %s"), names);
        std::fprintf(stderr, "tembrix-vpm: %s\n", leftOut.utf8_str().data());
    }

    SampleSpeaker speaker(*set, engine);
    size_t spoken = 0;
    for (long n : numbers) {
        ReplaceReport report;
        const Result r = speaker.Speak(n, text, &report);
        // The first failure ends the loop, and the samples already written stay. Flushing first
        // puts their status lines on stdout before the error appears on stderr.
        if (!r) {
            flush_output();
            // TRANSLATORS: %1$s is a sample's name ("Sample 007"), %2$s why it failed.
            return fail(wxString::Format(_("%s not spoken: %s (%zu written before)"), sample_name(n), message_of(r),
                                         spoken));
        }
        print_line(speak_status(report));
        ++spoken;
    }
    // wxPLURAL picks the form from spoken, so 1 prints "1 sample spoken".
    print_line(wxString::Format(wxPLURAL("%zu sample spoken", "%zu samples spoken", spoken), spoken));
    return finish_output(kExitOk);
}
