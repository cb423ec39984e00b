// Decoding the WAV kinds voices use (PCM of 8 to 32 bits, 32-bit float, IMA and MS
// ADPCM) from their bytes, for playing, checking and replacing alike. Other kinds are
// left to libsndfile.
#pragma once
#include <cstddef>
#include <cstdint>
#include "convert/audio_frames.h"
#include "convert/wav_format.h"

// True for the formats decode_wav_piece() handles.
bool can_decode_wav(const WavFormat& format);

// IMA or MS ADPCM: decoded a block at a time, and ended by the "fact" count.
bool wav_is_adpcm(const WavFormat& format);
// Frames of one block (ADPCM) or 1 (PCM, float).
size_t wav_frames_per_unit(const WavFormat& format);

// Frames the data of `layout` holds (for ADPCM: up to the "fact" count).
double wav_frame_count(const WavLayout& layout);

// Decodes `bytes` bytes of a data chunk in `format`, starting at a frame (PCM) or a
// block (ADPCM) boundary, into interleaved floats appended to `out`; at most
// `maxFrames` frames (0: no limit; for ADPCM the "fact" count still left). A
// piece that ends inside a frame or a group decodes as far as its whole ones go.
void decode_wav_piece(const uint8_t* data, size_t bytes, const WavFormat& format, size_t maxFrames,
                      std::vector<float>& out);
