// Taking the background noise out of a take: a gentle high-pass (rumble, desk and
// handling noise) and speexdsp's noise suppressor, which learns the noise's spectrum
// from the take itself and lowers it between and under the words.
#pragma once
#include "convert/audio_frames.h"

// Where the high-pass turns down: below a man's lowest voice.
constexpr double kHighPassHz = 80.0;
// How far the suppressor may lower the noise.
constexpr int kNoiseSuppressDb = 15;

// Cleans `audio` in place, each channel on its own; its length does not change.
void reduce_noise(AudioFrames& audio);
