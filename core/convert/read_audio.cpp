#include "convert/read_audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/regular_file.h"
#include "convert/wav_reader.h"
#include "io/byte_source.h"
#include "io/file_io.h"

namespace {

// Files up to this size are read whole, in one call, and decoded from memory;
// larger ones are streamed by libsndfile.
constexpr uint64_t kWholeFileLimit = 32 * 1024 * 1024;
// Frames read per call: large enough to keep libsndfile's per-call cost small.
constexpr sf_count_t kChunkFrames = 16384;

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;


// libsndfile's own words, without the full stop it ends them with.
wxString library_reason(SNDFILE* file) {
    wxString why = wxString::FromUTF8(sf_strerror(file)).Trim();
    if (why.EndsWith(".")) why.RemoveLast();
    return why;
}

Result too_long(const wxString& path, double seconds) {
    return fail(Failure::Refused, path,
                        wxString::Format("longer than %.0f s (%.1f s); pick a shorter file", kMaxInputSeconds,
                                         seconds));
}

Result check_rate(const wxString& path, int rate) {
    if (rate >= kMinInputRate && rate <= kMaxInputRate) return Result();
    return fail(Failure::Malformed, path,
                        wxString::Format("states a sample rate of %d Hz, outside %d..%d Hz", rate, kMinInputRate,
                                         kMaxInputRate));
}

// libsndfile reading from a file held in memory.
struct MemoryFile {
    const uint8_t* data;
    sf_count_t size;
    sf_count_t pos = 0;
};

SF_VIRTUAL_IO memory_io() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) { return static_cast<MemoryFile*>(user)->size; };
    io.seek = [](sf_count_t offset, int whence, void* user) {
        MemoryFile* m = static_cast<MemoryFile*>(user);
        const sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
        m->pos = std::clamp<sf_count_t>(base + offset, 0, m->size);
        return m->pos;
    };
    io.read = [](void* to, sf_count_t n, void* user) {
        MemoryFile* m = static_cast<MemoryFile*>(user);
        const sf_count_t got = std::clamp<sf_count_t>(m->size - m->pos, 0, n);
        std::memcpy(to, m->data + m->pos, size_t(got));
        m->pos += got;
        return got;
    };
    io.write = [](const void*, sf_count_t, void*) { return sf_count_t(0); };
    io.tell = [](void* user) { return static_cast<MemoryFile*>(user)->pos; };
    return io;
}

Result read_with_libsndfile(const wxString& path, SNDFILE* opened, const SF_INFO& info, AudioFrames& out) {
    SndfilePtr file(opened);
    if (!file)
        return fail(Failure::Malformed, path,
                            "not an audio file Tembrix can read (" + library_reason(nullptr) + ")");
    if (info.channels < 1) return fail(Failure::Malformed, path, "the file names no channels");
    Result r = check_rate(path, info.samplerate);
    if (!r) return r;
    const double maxFrames = kMaxInputSeconds * info.samplerate;
    if (info.frames > 0 && double(info.frames) > maxFrames) return too_long(path, double(info.frames) / info.samplerate);

    AudioFrames frames;
    frames.rate = info.samplerate;
    frames.channels = info.channels;
    // A float file may hold values past full scale; they are kept and levelled later.
    sf_command(file.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    if (info.frames > 0) frames.samples.reserve(size_t(info.frames) * size_t(info.channels));
    std::vector<float> chunk(size_t(kChunkFrames) * size_t(info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), chunk.data(), kChunkFrames);
        if (got <= 0) break;
        frames.samples.insert(frames.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
        if (double(frames.frames()) > maxFrames) return too_long(path, double(frames.frames()) / info.samplerate);
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR)
        return fail(Failure::CannotRead, path,
                            "cannot be read to its end (" + library_reason(file.get()) + ")");
    out = std::move(frames);
    return Result();
}

}  // namespace

Result read_audio(const wxString& path, AudioFrames& out, AudioFileInfo* info) {
    AudioFileInfo localInfo;
    AudioFileInfo& learnt = info ? *info : localInfo;
    learnt = AudioFileInfo();
    // Opened here rather than by libsndfile: the system says better why a file cannot be opened.
    // Only a regular file: a FIFO is refused, not waited on.
    Expected<RegularFile> opened = RegularFile::Open(path.fn_str(), "cannot open the audio file");
    if (!opened) {
        const Error& e = opened.error();
        // Only the open itself fails with CannotOpen and a system error; a file that is
        // there but is no regular one is refused without one.
        learnt.opened = !(e.kind() == Failure::CannotOpen && e.sysError() != 0);
        if (e.kind() == Failure::CannotOpen && e.sysError() == 0)
            return fail(Failure::Malformed, path, "not an audio file Tembrix can read (not a file)");
        return fail(e.kind(), path, from_utf8(e.detail()), e.sysError());
    }
    learnt.opened = true;
    const int fd = opened->fd();
    const uint64_t fileSize = opened->size();

    AudioFrames frames;
    Result r;
    if (fileSize <= kWholeFileLimit) {
        std::vector<uint8_t> bytes(static_cast<size_t>(fileSize));
        if (!read_all_at(fd, 0, bytes.data(), bytes.size()))
            return fail_errno(Failure::CannotRead, path, "cannot be read to its end");
        WavLayout layout;
        learnt.isWav = read_wav_layout(MemorySource(bytes.data(), bytes.size()), layout).ok();
        learnt.format = layout.format;
        if (learnt.isWav && can_decode_wav(layout.format)) {
            r = check_rate(path, layout.format.rate);
            if (!r) return r;
            const double count = wav_frame_count(layout);
            if (count > kMaxInputSeconds * layout.format.rate) return too_long(path, count / layout.format.rate);
            decode_wav(bytes.data(), bytes.size(), layout, frames);
        } else {
            MemoryFile memory{bytes.data(), sf_count_t(bytes.size())};
            SF_VIRTUAL_IO io = memory_io();
            SF_INFO sfinfo{};
            SNDFILE* opened = sf_open_virtual(&io, SFM_READ, &sfinfo, &memory);
            r = read_with_libsndfile(path, opened, sfinfo, frames);
        }
    } else {
        SF_INFO sfinfo{};
        SNDFILE* opened = sf_open_fd(fd, SFM_READ, &sfinfo, SF_FALSE);
        r = read_with_libsndfile(path, opened, sfinfo, frames);
    }
    if (!r) return r;
    if (frames.frames() == 0) return fail(Failure::Malformed, path, "holds no audio frames");
    for (float v : frames.samples)
        if (!std::isfinite(v))
            return fail(Failure::Malformed, path, "holds samples that are not numbers");
    out = std::move(frames);
    return Result();
}
