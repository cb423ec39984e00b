// Finding where the sound of a take begins and ends, and cutting the silence
// around it.
#pragma once
#include <cstddef>
#include "convert/audio_frames.h"

// Below this level a frame counts as silence.
constexpr double kSilenceDbfs = -45.0;
// Silence kept before and after the sound, so that no onset or decay is cut.
constexpr double kTrimMarginSeconds = 0.030;

// Frames [first, end) of a take: `first` is the first frame with a sample above
// the silence level, `end` one past the last such frame. Both 0 for only silence.
struct SoundSpan {
    size_t first = 0;
    size_t end = 0;
    bool empty() const { return end <= first; }
};

// Where the sound lies in `in`.
SoundSpan find_sound(const AudioFrames& in);
// The frames a trim keeps: the sound plus kTrimMarginSeconds each side, inside the take.
SoundSpan trim_span(const AudioFrames& in, const SoundSpan& sound);
// `in` cut to `span`.
AudioFrames cut(const AudioFrames& in, const SoundSpan& span);
