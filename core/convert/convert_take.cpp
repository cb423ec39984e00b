#include "convert/convert_take.h"

#include <cmath>

#include "convert/limiter.h"
#include "convert/loudness.h"
#include "convert/mix_down.h"
#include "convert/resample.h"
#include "convert/trim.h"
#include "convert/wav_writer.h"

namespace {

// When the limiter has taken loudness away, the gain is raised again this often at most.
constexpr int kLevelRounds = 4;
// Close enough to the loudness asked for: well inside what anyone hears.
constexpr double kLevelToleranceLu = 0.1;

}  // namespace

Result convert_take(const AudioFrames& take, const WavFormat& target, double targetLufs,
                    const ConvertOptions& options, Converted& out) {
    if (!can_write(target))
        return fail(Failure::Refused, wxString(),
                            "the voice's samples are " + format_text(target) + ", which Tembrix cannot write");
    if (take.frames() == 0) return fail(Failure::Malformed, wxString(), "no audio frames");

    AudioFrames audio = mix_down(take, target.channels);
    // Trimmed before resampling: the same cut, on fewer frames.
    const SoundSpan sound = find_sound(audio);
    if (sound.empty()) return fail(Failure::Refused, wxString(), "only silence (nothing above -45 dBFS)");
    if (options.trim) audio = cut(audio, trim_span(audio, sound));
    AudioFrames resampled;
    Result r = resample(audio, target.rate, resampled);
    if (!r) return r;
    audio = std::move(resampled);
    if (audio.frames() == 0)
        return fail(Failure::Refused, wxString(), "too short to make a sample at the voice's rate");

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
    r = encode_wav(audio, target, options.dither, result.wav);
    if (!r) return r;
    result.seconds = audio.seconds();
    result.loudnessLufs = loudness;
    result.peakDbfs = peak_dbfs(audio);
    result.levelled = level && std::isfinite(loudness);
    out = std::move(result);
    return Result();
}
