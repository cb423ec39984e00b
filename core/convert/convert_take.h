// The conversion chain that turns any take into a sample of a voice: mix down,
// trim, resample, level, limit, dither, encode. Every step but the format's own
// (channels, rate, codec) can be switched off.
#pragma once
#include <cstdint>
#include <vector>
#include "convert/audio_frames.h"
#include "convert/trim.h"
#include "convert/wav_format.h"
#include "io/result.h"

// The highest peak a levelled sample may have: headroom for the device's decoder.
constexpr double kPeakCeilingDbfs = -1.0;

struct ConvertOptions {
    bool trim = true;           // cut silence before and after the sound, keeping a margin
    bool matchLoudness = true;  // gain to the loudness asked for (the voice's median)
    bool limit = true;          // keep every peak at or below the ceiling, so nothing clips
    bool dither = true;         // triangular dither when the target has 8 bits
    bool denoise = false;       // high-pass and background-noise suppression before the trim
    SilenceMargins margins;     // silence a trim keeps before and after the sound (the voice's usual)
};

struct Converted {
    std::vector<uint8_t> wav;  // the complete WAV file
    double seconds = 0;        // its length
    double loudnessLufs = 0;   // its integrated loudness
    double peakDbfs = 0;       // its sample peak, as the written file decodes
    double truePeakDbtp = 0;   // its true peak (4x oversampled), as the written file decodes
    bool levelled = false;     // gain was set to reach the loudness asked for
};

// Converts `take` into a WAV file in `target` (one that can_write() accepts).
// `targetLufs` is the loudness to reach; when it is not finite (a voice with no
// other measurable sample) the take keeps its own level. Fails with one line for
// only silence, or when the format cannot be written.
Result convert_take(const AudioFrames& take, const WavFormat& target, double targetLufs,
                    const ConvertOptions& options, Converted& out);
