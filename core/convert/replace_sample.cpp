#include "convert/replace_sample.h"

#include <cmath>
#include <memory>

#include "convert/read_audio.h"
#include "convert/sample_survey.h"
#include "convert/take_bounds.h"
#include "convert/voice_format.h"
#include "io/byte_source.h"
#include "io/safe_replace.h"
#include "lang/language.h"
#include "voice/header.h"
#include "voice/voice_set.h"
#include "base/translate.h"

namespace {

// Whether `n` is one of the set's samples.
Result check_number(const VoiceSet& set, long n) {
    if (n < 1 || n > set.SampleCount())
        return fail(Failure::Refused, wxString(),
                    from_utf8(trf("sample number %d is outside 1..%d", n, set.SampleCount())));
    return Result();
}

// What sample n is to become: the format, loudness and silence around the sound it is
// to get, from a survey of the voice, once its number is checked.
struct Target {
    WavFormat format;
    double lufs = 0;
    ConvertOptions options;
};

Result target_of(const VoiceSet& set, long n, const ConvertOptions& options, Target& out) {
    const Result r = check_number(set, n);
    if (!r) return r;
    const std::vector<SampleFacts> samples = survey_samples(set);
    if (!voice_format(set, samples, n, out.format))
        return fail(Failure::Refused, set.SampleBase(),
                    from_utf8(tr("no sample of the voice is a readable WAV file, so its format is unknown")));
    out.lufs = median_loudness(samples, n);
    out.options = options;
    out.options.margins = median_margins(samples, n);
    return Result();
}

}  // namespace

Result replace_sample_as(const VoiceSet& set, long n, const AudioFrames& take, const wxString& subject,
                         const WavFormat& target, double targetLufs, const ConvertOptions& options,
                         ReplaceReport* report) {
    if (take.channels < 1) return fail(Failure::Malformed, subject, from_utf8(tr("has no channels")));
    // A take read for this voice is at the voice's rate already, whatever that is.
    if (take.rate != target.rate && (take.rate < kMinInputRate || take.rate > kMaxInputRate))
        return fail(Failure::Malformed, subject,
                    from_utf8(trf("has a sample rate of %d Hz, outside %d..%d Hz", take.rate, kMinInputRate,
                                  kMaxInputRate)));
    if (take.frames() == 0) return fail(Failure::Malformed, subject, from_utf8(tr("holds no audio frames")));
    // A take from a device or a decoder may hold NaN or infinity: levelled, it would be written as silence.
    for (float v : take.samples)
        if (!std::isfinite(v))
            return fail(Failure::Malformed, subject, from_utf8(tr("holds samples that are not numbers")));
    // One frame over: resampling a take of exactly the cap may round up by one.
    if (take.seconds() > kMaxInputSeconds + 1.0 / take.rate)
        return fail(Failure::Refused, subject,
                    from_utf8(trf("longer than %s s (%s s)", wxString::Format("%.0f", kMaxInputSeconds).utf8_string(),
                                  wxString::Format("%.1f", take.seconds()).utf8_string())));
    Result r = check_take_has_sound(take, subject);
    if (!r) return r;
    const wxString path = set.SamplePath(n);
    if (!can_write(target))
        return fail(Failure::Refused, path,
                    from_utf8(trf("the voice's samples are %s, which Tembrix cannot write",
                                  format_text(target).utf8_string())));
    Converted converted;
    r = convert_take(take, target, targetLufs, options, converted);
    if (!r) {
        const Error& e = r.error();
        return Error(e.kind(), e.subject().empty() ? subject.utf8_string() : e.subject(), e.detail(), e.sysError());
    }
    r = safe_replace_contents(path, converted.wav.data(), converted.wav.size(), work_folder_file());
    if (!r) return r;

    if (report) {
        ReplaceReport rep;
        rep.number = n;
        rep.format = target;
        rep.seconds = converted.seconds;
        rep.loudnessLufs = converted.loudnessLufs;
        rep.levelled = converted.levelled;
        rep.targetLufs = rep.levelled ? targetLufs : converted.loudnessLufs;
        rep.loudnessDiffLu = rep.levelled ? converted.loudnessLufs - targetLufs : 0.0;
        rep.peakDbfs = converted.peakDbfs;
        *report = rep;
    }
    return Result();
}

Result replace_sample(const VoiceSet& set, long n, const wxString& audioPath, const ConvertOptions& options,
                      ReplaceReport* report) {
    // The cheap checks first: a wrong number is refused before a long file is read.
    Target target;
    Result r = target_of(set, n, options, target);
    if (!r) return r;
    // Read already mixed down and resampled: memory follows the sample made, not the file.
    AudioFrames take;
    r = read_audio(audioPath, take, nullptr, ReadTarget{target.format.channels, target.format.rate, 0, {}});
    if (!r) return r;
    return replace_sample_as(set, n, take, audioPath, target.format, target.lufs, target.options, report);
}

Result replace_sample_from_frames(const VoiceSet& set, long n, const AudioFrames& take,
                                  const ConvertOptions& options, ReplaceReport* report) {
    Target target;
    const Result r = target_of(set, n, options, target);
    if (!r) return r;
    // TRANSLATORS: the recording just made, named before an error about it ("the take: too short ...").
    return replace_sample_as(set, n, take, from_utf8(tr("the take")), target.format, target.lufs, target.options,
                             report);
}
