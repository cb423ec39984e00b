// Reading an audio file of any kind libsndfile knows (WAV of every codec, AIFF,
// FLAC, Ogg Vorbis, Opus, MP3) into float frames.
#pragma once
#include <wx/string.h>
#include "convert/audio_frames.h"
#include "convert/wav_format.h"
#include "io/result.h"

// Longest input taken: a voice sample is a word or a phrase, and the cap keeps a
// mistaken pick (an album track) from filling memory.
constexpr double kMaxInputSeconds = 60.0;
// Sample rates a recording can have; outside them a file's header is taken as broken
// (a claimed 2 GHz would make resampling spin on a filter for seconds).
constexpr int kMinInputRate = 1000, kMaxInputRate = 768000;

// What was learnt of the file on the way, also when its audio could not be read.
struct AudioFileInfo {
    bool opened = false;  // the file could be opened
    bool isWav = false;   // it is a WAV file whose format could be read
    WavFormat format;     // that format
};

// Reads the whole of `path`. Fails with one line naming the file and saying why:
// it cannot be opened, it is not audio libsndfile reads, its rate is outside
// kMinInputRate..kMaxInputRate, it holds no frames, or it lasts longer than kMaxInputSeconds (known before the audio is decoded, or found
// while decoding, so a long file is never held whole). `info` may be null.
Result read_audio(const wxString& path, AudioFrames& out, AudioFileInfo* info = nullptr);
