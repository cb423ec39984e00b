// Finding where the sound of a take begins and ends, and cutting the silence
// around it. Sound and silence are told apart on the short-time level (10 ms RMS),
// against the take's own noise floor and loudest part, so that room noise is not
// taken for sound and a soft onset (a fricative before a vowel) is not taken for
// silence, whatever the take's level.
#pragma once
#include <cstddef>
#include "convert/audio_frames.h"

// A take whose loudest 10 ms stay below this holds only silence.
constexpr double kSilenceDbfs = -45.0;
// The least silence kept before and after the sound, so that no onset or decay is cut.
constexpr double kTrimMarginSeconds = 0.030;
// The most silence a trim keeps on either side, whatever the voice's samples have.
constexpr double kMaxMarginSeconds = 1.0;
// The noise floor of audio with no quantisation of its own (float).
constexpr double kNoFloorDbfs = -120.0;

// Frames [first, end) of a take: where its sound begins and ends. Both 0 for only silence.
struct SoundSpan {
    size_t first = 0;
    size_t end = 0;
    bool empty() const { return end <= first; }
};

// The silence a trim keeps before and after the sound, in seconds.
struct SilenceMargins {
    double lead = kTrimMarginSeconds;
    double tail = kTrimMarginSeconds;
};

// The noise floor of `bits`-bit PCM with its rounding or dither (RMS, dBFS): for
// 8 bits -48 dBFS, so that a dithered 8-bit sample's silence is seen as silence.
double format_floor_dbfs(int bits);

// The level (10 ms RMS, dBFS) of the quietest tenth of `in`: the noise of the room
// it was recorded in. -infinity for digital silence.
double noise_floor_dbfs(const AudioFrames& in);
// Where the sound lies in `in`. `floorDbfs` is the lowest noise floor the audio can
// have (its format's); the take's own quiet parts set it higher.
SoundSpan find_sound(const AudioFrames& in, double floorDbfs = kNoFloorDbfs);
// The frames a trim keeps: the sound plus the margins (each at least
// kTrimMarginSeconds, at most kMaxMarginSeconds), inside the take.
SoundSpan trim_span(const AudioFrames& in, const SoundSpan& sound, const SilenceMargins& margins = SilenceMargins());
// `in` cut to `span`.
AudioFrames cut(const AudioFrames& in, const SoundSpan& span);
