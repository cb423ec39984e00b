// A look-ahead peak limiter: lowers the gain around the peaks that would pass a
// ceiling, smoothly, and leaves the rest of the take as it is.
#pragma once
#include "convert/audio_frames.h"

// After this no sample of `in` is above `ceilingDbfs`. Returns true when any gain
// had to be taken away.
bool limit_peaks(AudioFrames& in, double ceilingDbfs);
