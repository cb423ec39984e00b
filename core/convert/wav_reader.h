// Decoding the WAV kinds voices use (PCM of 8 to 32 bits, 32-bit float, IMA ADPCM)
// straight from memory, as the sound layer decodes them. Other kinds are left to
// libsndfile.
#pragma once
#include <cstddef>
#include <cstdint>
#include "convert/audio_frames.h"
#include "convert/wav_format.h"

// True for the formats decode_wav() handles.
bool can_decode_wav(const WavFormat& format);

// Frames the data of `layout` holds (for IMA ADPCM: up to the "fact" count).
double wav_frame_count(const WavLayout& layout);

// Decodes the data chunk of the WAV file `file` (whole in memory) into `out`, with
// full scale at 1.0. An IMA ADPCM file stops at its "fact" count, and its last block,
// when cut short, decodes as far as its whole groups go. Empty `out` when the data
// holds no whole frame.
void decode_wav(const uint8_t* file, size_t size, const WavLayout& layout, AudioFrames& out);
