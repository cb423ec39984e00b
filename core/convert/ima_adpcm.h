// IMA ADPCM encoding as WAV files hold it, with any block size (libsndfile fixes
// the block size itself, and a replaced sample must keep the voice's).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Frames one block of `blockAlign` bytes holds for `channels` channels.
int ima_samples_per_block(int blockAlign, int channels);

// Encodes `frames` interleaved frames into whole blocks of `blockAlign` bytes (the
// last block is padded with silence). Each block starts, per channel, with the
// first sample and the step index, then groups of 8 samples (4 bytes) per channel,
// channels taking turns group by group.
std::vector<uint8_t> ima_adpcm_encode(const int16_t* pcm, size_t frames, int channels, int blockAlign);
