// The sample rates a sound file may state, for every reader of the tree: playing,
// checking and converting agree on what a sound file can be.
#pragma once

// Outside these a header is taken as broken: a claimed 1 Hz would make a conversion to
// the output rate ask for gigabytes, a claimed 2 GHz make resampling spin for seconds.
constexpr int kMinSampleRate = 4000;
constexpr int kMaxSampleRate = 192000;
