// Reading an audio file of any kind libsndfile knows (WAV of every codec, AIFF,
// FLAC, Ogg Vorbis, Opus, MP3) into float frames.
#pragma once
#include <wx/string.h>
#include "convert/audio_frames.h"
#include "io/result.h"

// Longest input taken: a voice sample is a word or a phrase, and the cap keeps a
// mistaken pick (an album track) from filling memory.
constexpr double kMaxInputSeconds = 60.0;

// Reads the whole of `path`. Fails with one line naming the file and saying why:
// it cannot be opened, it is not audio libsndfile reads, it holds no frames, or it
// lasts longer than kMaxInputSeconds (checked while reading, so a long file is
// never held whole).
Result read_audio(const wxString& path, AudioFrames& out);
