// Writing audio frames as a complete WAV file image in a given format.
#pragma once
#include <cstdint>
#include <vector>
#include "convert/audio_frames.h"
#include "convert/wav_format.h"
#include "io/result.h"

// The bytes of a WAV file holding `in` (already at the format's rate and channel
// count) in `format`, which must be one that can_write() accepts. An 8-bit target
// gets triangular dither when `dither` is set; the noise is the same on every run,
// so the same input always gives the same file.
Result encode_wav(const AudioFrames& in, const WavFormat& format, bool dither, std::vector<uint8_t>& out);
