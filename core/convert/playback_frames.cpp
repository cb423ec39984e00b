/*
 * Turns sounds into mono frames at kPlaybackRate for the sound layer. Each load_playback overload
 * reads its source through read_audio with kPlayback, so mixing and resampling happen while
 * decoding. loaded() then rewrites the result without a path and moves the samples out.
 * playback_frames converts frames already in memory with mix_down and resample.
 */
#include "convert/playback_frames.h"

#include <utility>

#include "base/regular_file.h"

#include "convert/mix_down.h"
#include "convert/read_audio.h"
#include "convert/resample.h"

namespace {

// Asks the reader for mono at kPlaybackRate, so only the converted audio is kept.
const ReadTarget kPlayback{1, kPlaybackRate, 0, {}};

Result loaded(const Result& r, const AudioFileInfo& info, AudioFrames& audio, std::vector<float>& out) {
    if (!r) {
        const Error& e = r.error();
        // The reader sets tooLong when the length cap stops it; that case is told as a sound too
        // long to play.
        if (info.tooLong)
            return Error(Failure::Refused, {},
                         trf("sound is too long to play (more than %d s)", int(kMaxInputSeconds)));
        // Other failures keep their kind, detail and system error but drop the path, which the
        // caller supplies.
        return Error(e.kind(), {}, e.detail(), e.sysError());
    }
    // `out` is only replaced on success.
    out = std::move(audio.samples);
    return Result();
}

// Only a regular file is read (a FIFO would wait for a writer); the sound layer's
// words for what cannot be opened.
Result openable(const wxString& path) {
    Expected<RegularFile> file = RegularFile::Open(path.fn_str(), tr("cannot open the file").c_str());
    if (!file) return file.error();
    return Result();
}

}  // namespace

Result load_playback(const wxString& path, std::vector<float>& out) {
    // Checked before reading so that failure uses the sound layer's wording.
    if (Result r = openable(path); !r) return r;
    AudioFrames audio;
    AudioFileInfo info;
    const Result r = read_audio(path, audio, &info, kPlayback);
    return loaded(r, info, audio, out);
}

Result load_playback(const wxString& path, uint64_t offset, uint64_t length, std::vector<float>& out) {
    if (Result r = openable(path); !r) return r;
    AudioFrames audio;
    AudioFileInfo info;
    const Result r = read_audio(path, offset, length, audio, &info, kPlayback);
    return loaded(r, info, audio, out);
}

// Bytes in memory have no file to open, so no openable check.
Result load_playback(const void* data, size_t size, std::vector<float>& out) {
    AudioFrames audio;
    AudioFileInfo info;
    const Result r = read_audio(data, size, audio, &info, kPlayback);
    return loaded(r, info, audio, out);
}

Result playback_frames(const AudioFrames& in, std::vector<float>& out) {
    AudioFrames mono = in.channels == 1 ? in : mix_down(in, 1);
    if (mono.rate != kPlaybackRate) {
        AudioFrames resampled;
        // A resampler failure is returned as it is, leaving `out` unchanged.
        Result r = resample(mono, kPlaybackRate, resampled);
        if (!r) return r;
        mono = std::move(resampled);
    }
    out = std::move(mono.samples);
    return Result();
}
