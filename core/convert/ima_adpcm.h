// IMA ADPCM as WAV files hold it, with any block size: encoding (libsndfile fixes
// the block size itself, and a replaced sample must keep the voice's) and decoding
// (libsndfile decodes a last block that is cut short into noise; players do not).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Frames one block of `blockAlign` bytes holds for `channels` channels.
int ima_samples_per_block(int blockAlign, int channels);

// Encodes `frames` interleaved frames into whole blocks of `blockAlign` bytes (the
// last block is padded with silence), choosing each block's starting step and its
// codes by a search that keeps the decoded sound nearest the input. Each block
// starts, per channel, with the first sample and the step index, then groups of 8
// samples (4 bytes) per channel, channels taking turns group by group.
std::vector<uint8_t> ima_adpcm_encode(const int16_t* pcm, size_t frames, int channels, int blockAlign);

// Decodes whole and cut-short blocks of `blockAlign` bytes: a last block decodes
// as far as its whole groups go. Stops after `maxFrames` frames (the "fact" count;
// 0 for no limit). Interleaved 16-bit output.
std::vector<int16_t> ima_adpcm_decode(const uint8_t* data, size_t size, int channels, int blockAlign,
                                      size_t maxFrames);
