// Reading an audio file of any kind libsndfile knows (WAV of every codec, AIFF,
// FLAC, Ogg Vorbis, Opus, MP3) into float frames.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <wx/string.h>
#include "base/sample_rates.h"
#include "convert/audio_frames.h"
#include "convert/wav_format.h"
#include "io/result.h"

// Longest input taken: a voice sample is a word or a phrase, and the cap keeps a
// mistaken pick (an album track) from filling memory.
constexpr double kMaxInputSeconds = 60.0;
// Sample rates a recording can have: those that playing accepts, so that a file
// check or replace takes is one that can be heard.
constexpr int kMinInputRate = kMinSampleRate, kMaxInputRate = kMaxSampleRate;

// What was learnt of the file on the way, also when its audio could not be read.
struct AudioFileInfo {
    bool opened = false;  // the file could be opened
    bool isWav = false;   // it is a WAV file whose format could be read
    WavFormat format;     // that format
    bool empty = false;   // the file holds no bytes, or its audio no frame
    bool tooLong = false;  // it was refused for lasting longer than kMaxInputSeconds
};

// What the audio is wanted as: 0 keeps the file's own channel count or rate.
struct ReadTarget {
    int channels = 0;
    int rate = 0;
    // With no rate asked for: the highest rate kept; a file above it is resampled to it.
    int maxRate = 0;
    // Sees every piece as decoded, before it is mixed down or resampled: `count`
    // interleaved frames of the file's `channels` at its `rate`.
    std::function<void(const float* frames, size_t count, int channels, int rate)> observe;
};

// Reads the whole of `path`, a piece at a time, mixing down to `target.channels` and
// resampling to `target.rate` on the way: memory follows the audio kept, never the
// file (a 768 kHz, 8-channel minute needs no more than the mono 22050 Hz one it becomes).
// Fails with one line naming the file and saying why: it cannot be opened, it is not
// audio Tembrix reads, its rate is outside kMinInputRate..kMaxInputRate, it holds no
// frames or values that are not numbers, or it lasts longer than kMaxInputSeconds
// (refused before decoding when a WAV header says so, else once decoding passes the
// cap; a length other formats state is not trusted: a FLAC written to a pipe states
// none). `info` may be null.
Result read_audio(const wxString& path, AudioFrames& out, AudioFileInfo* info = nullptr,
                  const ReadTarget& target = ReadTarget());
// The same for `length` bytes of `path` from `offset` (a WAV stored inside a voice
// file); only what is decoded is read. MPEG audio is read only as a whole file.
Result read_audio(const wxString& path, uint64_t offset, uint64_t length, AudioFrames& out,
                  AudioFileInfo* info = nullptr, const ReadTarget& target = ReadTarget());
// The same for a file held in memory; the failure names no subject.
Result read_audio(const void* data, size_t size, AudioFrames& out, AudioFileInfo* info = nullptr,
                  const ReadTarget& target = ReadTarget());
