// Changing the sample rate with soxr at its very-high quality.
#pragma once
#include "convert/audio_frames.h"
#include "io/result.h"

// `in` resampled to `rate` into `out` (a copy when the rates agree). Fails only
// when soxr refuses (a rate it cannot handle), with its reason.
Result resample(const AudioFrames& in, int rate, AudioFrames& out);
