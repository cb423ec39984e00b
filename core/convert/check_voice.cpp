/*
 * Checks each sample of a voice against the voice as a whole, and rewrites samples whose WAV
 * format differs. survey_samples gathers facts per sample; the voice's format, median loudness and
 * usual silence margins come from those facts, and row_of turns each sample's facts into a row of
 * problems. Planning and fixing are split, so a caller can show plan_format_fix's list before
 * fix_sample_formats converts those samples.
 */
#include "convert/check_voice.h"

#include <cmath>

#include "convert/read_audio.h"
#include "convert/sample_survey.h"
#include "convert/take_bounds.h"
#include "convert/voice_format.h"
#include "voice/voice_set.h"
#include "base/translate.h"

namespace {

// A missing, empty or unreadable sample returns early with that problem. FormatDiffers is added
// before the decode check. The silence and loudness checks run only when some sound was found.
SampleCheck row_of(const SampleFacts& s, bool haveVoiceFormat, const WavFormat& voiceFormat, double median,
                   const SilenceMargins& usual) {
    SampleCheck row;
    row.number = s.number;
    row.hasFormat = s.hasFormat;
    row.format = s.format;
    auto flag = [&row](SampleProblem p) { row.problems.push_back(p); };
    if (!s.present) {
        flag(SampleProblem::Missing);
        return row;
    }
    // Nothing to measure or to hear: that says more than "unreadable" or "only silence".
    if (s.empty) {
        flag(SampleProblem::Empty);
        return row;
    }
    if (s.hasFormat && haveVoiceFormat && s.format != voiceFormat) flag(SampleProblem::FormatDiffers);
    if (!s.decoded) {
        row.why = s.why;
        flag(SampleProblem::Unreadable);
        return row;
    }
    row.measured = true;
    row.seconds = s.seconds;
    row.loudnessLufs = s.loudnessLufs;
    row.peakDbfs = to_dbfs(s.peak);
    if (s.clipped) flag(SampleProblem::Clipped);
    if (s.sound.empty()) {
        flag(SampleProblem::OnlySilence);
        return row;
    }
    // The limit is the larger of kLongSilenceSeconds and the usual margin plus
    // kBeyondUsualSeconds. A voice whose samples all start with long pauses then does not flag
    // each one.
    auto too_long = [](double seconds, double usual) {
        return seconds > std::max(kLongSilenceSeconds, usual + kBeyondUsualSeconds);
    };
    if (too_long(s.lead(), usual.lead)) flag(SampleProblem::LeadingSilence);
    if (too_long(s.tail(), usual.tail)) flag(SampleProblem::TrailingSilence);
    // Loudness is compared only when both the median and the sample's value are finite.
    if (std::isfinite(median) && std::isfinite(s.loudnessLufs) &&
        std::fabs(s.loudnessLufs - median) > kLoudnessToleranceLu)
        flag(SampleProblem::LoudnessOff);
    return row;
}

}  // namespace

namespace {

// The English text of a problem (its message id); a number of milliseconds fills
// the placeholder of "empty".
const char* problem_id(SampleProblem problem) {
    switch (problem) {
        // TRANSLATORS: a problem of a sample in the voice check: the sample file is missing.
        case SampleProblem::Missing: return TR_NOOP("missing");
        // TRANSLATORS: a problem of a sample in the voice check; %s is a number of milliseconds.
        case SampleProblem::Empty: return TR_NOOP("empty (shorter than %s ms)");
        // TRANSLATORS: a problem of a sample in the voice check: the file cannot be read.
        case SampleProblem::Unreadable: return TR_NOOP("unreadable");
        case SampleProblem::FormatDiffers: return TR_NOOP("format differs from the voice's");
        // TRANSLATORS: a problem of a sample in the voice check: its sound is cut off at full scale.
        case SampleProblem::Clipped: return TR_NOOP("clipped");
        case SampleProblem::OnlySilence: return TR_NOOP("only silence");
        case SampleProblem::LeadingSilence: return TR_NOOP("leading silence longer than the voice's usual");
        case SampleProblem::TrailingSilence: return TR_NOOP("trailing silence longer than the voice's usual");
        case SampleProblem::LoudnessOff: return TR_NOOP("loudness more than 3 LU from the voice's median");
    }
    return "";
}

// Fills the placeholder with kMinTakeSeconds in whole milliseconds. The same figure goes into the
// English and the translated text.
wxString problem_with_figures(const std::string& format) {
    return from_utf8(fill(format, {wxString::Format("%.0f", kMinTakeSeconds * 1000).utf8_string()}));
}

}  // namespace

wxString problem_name(SampleProblem problem) { return problem_with_figures(problem_id(problem)); }

wxString problem_text(SampleProblem problem) { return problem_with_figures(tr(problem_id(problem))); }

// The voice-wide figures are computed once and shared by every row; rows follow the survey's
// order.
std::vector<SampleCheck> check_voice(const VoiceSet& set) {
    const std::vector<SampleFacts> samples = survey_samples(set);
    WavFormat voice;
    const bool haveFormat = voice_format(set, samples, 0, voice);
    const double median = median_loudness(samples, 0);
    const SilenceMargins usual = median_margins(samples, 0);
    std::vector<SampleCheck> rows;
    rows.reserve(samples.size());
    for (const SampleFacts& s : samples) rows.push_back(row_of(s, haveFormat, voice, median, usual));
    return rows;
}

FormatFix plan_format_fix(const VoiceSet& set) {
    FormatFix plan;
    plan.samples = survey_samples(set);
    // Without a known voice format, known stays false with no numbers, and fixing that plan does
    // nothing.
    if (!voice_format(set, plan.samples, 0, plan.voice)) return plan;
    plan.known = true;
    for (const SampleFacts& s : plan.samples)
        if (s.hasFormat && s.format != plan.voice) plan.numbers.push_back(s.number);
    return plan;
}

// Every listed sample is tried even after a failure. A success adds a report to done and a failure
// adds an error to failed. The result is the first failure, or success when none failed.
Result fix_sample_formats(const VoiceSet& set, const FormatFix& plan, const ConvertOptions& options,
                          std::vector<ReplaceReport>* done, std::vector<Error>* failed) {
    if (done) done->clear();
    if (failed) failed->clear();
    if (!plan.known) return Result();
    const WavFormat& voice = plan.voice;
    Result first;
    for (long n : plan.numbers) {
        const wxString path = set.SamplePath(n);
        AudioFrames audio;
        Result r = read_audio(path, audio, nullptr, ReadTarget{voice.channels, voice.rate, 0, {}});
        ReplaceReport report;
        ConvertOptions own = options;
        // Margins and loudness target come from the survey with this sample's number where
        // check_voice passes 0.
        own.margins = median_margins(plan.samples, n);
        if (r) r = replace_sample_as(set, n, audio, path, voice, median_loudness(plan.samples, n), own, &report);
        if (r && done) done->push_back(report);
        if (r) continue;
        if (failed) failed->push_back(r.error());
        if (first.ok()) first = r;
    }
    return first;
}

// Plans afresh, so the survey reflects the samples as they are now.
Result fix_sample_formats(const VoiceSet& set, const ConvertOptions& options, std::vector<ReplaceReport>* done,
                          std::vector<Error>* failed) {
    return fix_sample_formats(set, plan_format_fix(set), options, done, failed);
}
