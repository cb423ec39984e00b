/*
 * Measures a take for the recording window: where its sound lies, what a trim with `margins`
 * keeps, and the levels of both.
 */
#include "convert/take_analysis.h"

#include <limits>

#include "convert/loudness.h"

TakeAnalysis analyse_take(const AudioFrames& take, const SilenceMargins& margins) {
    TakeAnalysis a;
    a.sound = find_sound(take);
    a.kept = trim_span(take, a.sound, margins);
    a.peakDbfs = peak_dbfs(take);
    a.noiseDbfs = noise_floor_dbfs(take);
    // Loudness is measured on the kept frames only, and not at all for silence.
    a.loudnessLufs =
        a.sound.empty() ? -std::numeric_limits<double>::infinity() : integrated_loudness(cut(take, a.kept));
    return a;
}
