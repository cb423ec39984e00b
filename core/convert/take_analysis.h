// What the recording window shows of a take before it is kept: where the sound
// lies, what a trim keeps, and how loud it is. Nothing is written.
#pragma once
#include "convert/audio_frames.h"
#include "convert/trim.h"

struct TakeAnalysis {
    SoundSpan sound;             // frames above the silence level; empty for only silence
    SoundSpan kept;              // what the trim keeps (the sound and its margins)
    double peakDbfs = 0;         // of the whole take; -infinity for silence
    double loudnessLufs = 0;     // integrated, of the part a trim keeps; -infinity for silence
    double noiseDbfs = 0;        // the room's noise: the level (RMS) of the take's quietest parts
};

// `margins`: the silence the trim keeps (the voice's usual, see median_margins()).
TakeAnalysis analyse_take(const AudioFrames& take, const SilenceMargins& margins = SilenceMargins());
