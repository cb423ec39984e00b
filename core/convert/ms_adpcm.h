// Decoding MS ADPCM as WAV files hold it. libsndfile drops a last block that is cut
// short, which is how many encoders end a file: the end of the word would be lost.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Frames one block of `blockAlign` bytes holds for `channels` channels; 0 when a
// block cannot hold its own header.
int ms_samples_per_block(int blockAlign, int channels);

// Decodes whole and cut-short blocks of `blockAlign` bytes (with the standard
// coefficients): a last block decodes as far as its whole bytes go. Stops after
// `maxFrames` frames (the "fact" count; 0 for no limit). Appends interleaved floats.
void ms_adpcm_decode(const uint8_t* data, size_t size, int channels, int blockAlign, size_t maxFrames,
                     std::vector<float>& out);
