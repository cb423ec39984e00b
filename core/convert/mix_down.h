// Changing the channel count of audio frames.
#pragma once
#include "convert/audio_frames.h"

// `in` with `channels` channels (at least 1). Mono takes the mean of all channels;
// from mono every channel gets the same signal; otherwise output channel c is the
// mean of the input channels c, c + channels, c + 2 * channels, ...
AudioFrames mix_down(const AudioFrames& in, int channels);

// The same rule on `frames` interleaved frames of `inChannels` channels at `from`,
// written to `to` with `outChannels` channels: audio mixed a piece at a time.
void mix_frames(const float* from, size_t frames, int inChannels, float* to, int outChannels);
