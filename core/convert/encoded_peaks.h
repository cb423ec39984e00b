// The peaks of a written sample as a player decodes it: the codec's error (IMA
// ADPCM's overshoot, 8-bit dither) and the peaks between the samples that a
// device's reconstruction filter brings back.
#pragma once
#include <cstdint>
#include <vector>
#include "convert/audio_frames.h"

struct Peaks {
    double sampleDbfs = 0;  // largest decoded sample; -infinity for silence
    double trueDbtp = 0;    // largest value of the signal 4x oversampled
};

// The true peak of `in` (oversampled 4x by libebur128, as ITU-R BS.1770 measures it).
double true_peak_dbtp(const AudioFrames& in);
// The peaks of the WAV file image `wav` once decoded; both -infinity when it holds
// no audio the reader knows.
Peaks decoded_peaks(const std::vector<uint8_t>& wav);
