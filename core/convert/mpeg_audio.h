// Reading MPEG audio (MP3, and layers 1 and 2) with libmpg123 itself, told to be quiet:
// through libsndfile the decoder prints its warnings about a damaged file on standard
// error, beside the one line that says what is wrong.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <wx/string.h>
#include "io/result.h"

// True when `head`, the first bytes of a file, begins as MPEG audio does: with an
// ID3v2 tag or with a frame's sync word.
bool looks_like_mpeg_audio(const uint8_t* head, size_t size);

// Where the decoded audio goes: its rate and channel count once, then interleaved
// float frames a piece at a time. A failure of either stops the reading with it.
struct MpegAudioSink {
    std::function<Result(int rate, int channels)> start;
    std::function<Result(const float* frames, size_t count)> add;
};

// Decodes the file open as `fd` from its start into `sink`. Fails (Malformed, naming
// `path`) with the reason when it is no MPEG audio or is damaged before its first frame.
Result read_mpeg_audio(int fd, const wxString& path, const MpegAudioSink& sink);
