// A sound as the sound layer plays it: mono float frames at kPlaybackRate, made by
// the one decoder and the one resampler from a sample file, a voice file's sample,
// a WAV in memory or frames already decoded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include <wx/string.h>

#include "convert/audio_frames.h"
#include "io/result.h"

// The sound layer's output rate (Sound::kRate).
constexpr int kPlaybackRate = 48000;

// Decodes `path` (any sample or audio file), mixed down and resampled as it is read.
// The failure names no file (the caller knows how to name it) and keeps the decoder's
// bounds: the rate range, and the length cap, told as a sound too long to play.
Result load_playback(const wxString& path, std::vector<float>& out);
// `length` bytes of `path` from `offset`: a WAV stored inside a voice file.
Result load_playback(const wxString& path, uint64_t offset, uint64_t length, std::vector<float>& out);
// A file held in memory.
Result load_playback(const void* data, size_t size, std::vector<float>& out);
// Frames already decoded (a take), mixed down and resampled.
Result playback_frames(const AudioFrames& in, std::vector<float>& out);
