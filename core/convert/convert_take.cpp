#include "convert/convert_take.h"

#include <algorithm>
#include <cmath>

#include "convert/denoise.h"
#include "convert/encoded_peaks.h"
#include "convert/limiter.h"
#include "convert/loudness.h"
#include "convert/mix_down.h"
#include "convert/resample.h"
#include "convert/trim.h"
#include "convert/wav_writer.h"
#include "base/translate.h"

namespace {

// When the limiter has taken loudness away, the gain is raised again this often at most.
constexpr int kLevelRounds = 4;
// Close enough to the loudness asked for: well inside what anyone hears.
constexpr double kLevelToleranceLu = 0.1;
// The written file is decoded and measured this often at most; each round limits
// again, below the ceiling by what the codec added.
constexpr int kCeilingRounds = 6;
// Added to each round's lowering, so that the rounds end.
constexpr double kCeilingStepDb = 0.02;

// How far the decoded file's sample peak or true peak passes `ceiling`.
double overshoot(const std::vector<uint8_t>& wav, double ceiling) {
    const Peaks p = decoded_peaks(wav);
    return std::max(p.sampleDbfs, p.trueDbtp) - ceiling;
}

// Encodes `audio`, then lowers its peaks until the file, decoded, keeps under
// `ceiling` both between and at its samples: ADPCM overshoots, dither adds a step,
// and a device's reconstruction filter brings back the peaks between the samples.
Result encode_under_ceiling(AudioFrames& audio, const WavFormat& target, bool dither, double ceiling,
                            std::vector<uint8_t>& wav) {
    Result r = encode_wav(audio, target, dither, wav);
    double limit = ceiling;
    for (int round = 0; r && round < kCeilingRounds; ++round) {
        const double over = overshoot(wav, ceiling);
        if (!(over > 0)) return r;
        limit -= over + kCeilingStepDb;
        if (round + 1 < kCeilingRounds) {
            limit_peaks(audio, limit);
        } else {
            // Whatever is left: the gain alone lowers every peak by the same amount.
            apply_gain(audio, -(over + kCeilingStepDb));
        }
        r = encode_wav(audio, target, dither, wav);
    }
    return r;
}

}  // namespace

Result convert_take(const AudioFrames& take, const WavFormat& target, double targetLufs,
                    const ConvertOptions& options, Converted& out) {
    if (!can_write(target))
        return fail(Failure::Refused, wxString(),
                    from_utf8(trf("the voice's samples are %s, which Tembrix cannot write",
                                  format_text(target).utf8_string())));
    if (take.frames() == 0) return fail(Failure::Malformed, wxString(), from_utf8(tr("no audio frames")));

    AudioFrames audio = mix_down(take, target.channels);
    AudioFrames resampled;
    Result r = resample(audio, target.rate, resampled);
    if (!r) return r;
    audio = std::move(resampled);
    if (audio.frames() == 0)
        return fail(Failure::Refused, wxString(), from_utf8(tr("too short to make a sample at the voice's rate")));

    // Sound and silence are told apart as the device will play them: at its rate,
    // after the noise is taken out. The threshold is relative, so levelling later
    // moves nothing.
    if (options.denoise) reduce_noise(audio);
    const SoundSpan sound = find_sound(audio);
    if (sound.empty())
        return fail(Failure::Refused, wxString(), from_utf8(tr("only silence (nothing above -45 dBFS)")));
    if (options.trim) audio = cut(audio, trim_span(audio, sound, options.margins));

    const bool level = options.matchLoudness && std::isfinite(targetLufs);
    // Without levelling only what would clip is limited; the take keeps its level.
    const double ceiling = level ? kPeakCeilingDbfs : 0.0;
    double loudness = integrated_loudness(audio);
    if (level && std::isfinite(loudness)) {
        for (int round = 0; round < kLevelRounds; ++round) {
            const double missing = targetLufs - loudness;
            if (round > 0 && missing < kLevelToleranceLu) break;
            apply_gain(audio, missing);
            if (!(options.limit && limit_peaks(audio, ceiling))) {
                // Gain alone moves the loudness by exactly that gain: nothing to measure again.
                loudness += missing;
                break;
            }
            loudness = integrated_loudness(audio);
        }
    } else if (options.limit) {
        limit_peaks(audio, ceiling);
        loudness = integrated_loudness(audio);
    }

    Converted result;
    if (options.limit) {
        const double before = peak_dbfs(audio);
        r = encode_under_ceiling(audio, target, options.dither, ceiling, result.wav);
        if (peak_dbfs(audio) < before) loudness = integrated_loudness(audio);
    } else {
        r = encode_wav(audio, target, options.dither, result.wav);
    }
    if (!r) return r;
    const Peaks peaks = decoded_peaks(result.wav);
    result.seconds = audio.seconds();
    result.loudnessLufs = loudness;
    result.peakDbfs = peaks.sampleDbfs;
    result.truePeakDbtp = peaks.trueDbtp;
    result.levelled = level && std::isfinite(loudness);
    out = std::move(result);
    return Result();
}
