#include "convert/read_audio.h"

#include "convert/ima_adpcm.h"
#include "convert/wav_format.h"
#include "io/byte_source.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Frames read per call: large enough to keep libsndfile's per-call cost small.
constexpr sf_count_t kChunkFrames = 16384;

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

wxString quoted(const wxString& path) { return "'" + path + "'"; }

// libsndfile's own words, without the full stop it ends them with.
wxString library_reason(SNDFILE* file) {
    wxString why = wxString::FromUTF8(sf_strerror(file)).Trim();
    if (why.EndsWith(".")) why.RemoveLast();
    return why;
}

Result too_long(const wxString& path, double seconds) {
    return Result::Fail(Failure::Refused, quoted(path),
                        wxString::Format("longer than %.0f s (%.1f s); pick a shorter file", kMaxInputSeconds,
                                         seconds));
}

// IMA ADPCM WAV files are decoded here, as the sound layer decodes them: up to the
// "fact" frame count, and a last block cut short only as far as it goes.
Result read_ima_wav(const wxString& path, const FileSource& src, const WavLayout& layout, AudioFrames& out) {
    const WavFormat& f = layout.format;
    const int perBlock = ima_samples_per_block(f.blockAlign, f.channels);
    if (!layout.hasData || perBlock < 1)
        return Result::Fail(Failure::Malformed, quoted(path), "holds no audio frames");
    const double blocks = std::ceil(double(layout.dataSize) / f.blockAlign);
    double frames = blocks * perBlock;
    if (layout.factFrames) frames = std::min(frames, double(layout.factFrames));
    if (frames > kMaxInputSeconds * f.rate) return too_long(path, frames / f.rate);
    std::vector<uint8_t> data(size_t(layout.dataSize));
    if (!data.empty() && !src.read_at(layout.dataOffset, data.data(), data.size()))
        return Result::Fail(Failure::CannotRead, quoted(path), "cannot be read to its end");
    const std::vector<int16_t> pcm =
        ima_adpcm_decode(data.data(), data.size(), f.channels, f.blockAlign, layout.factFrames);
    if (pcm.empty()) return Result::Fail(Failure::Malformed, quoted(path), "holds no audio frames");
    AudioFrames a;
    a.rate = f.rate;
    a.channels = f.channels;
    a.samples.resize(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) a.samples[i] = float(pcm[i]) / 32768.0f;
    out = std::move(a);
    return Result();
}

}  // namespace

Result read_audio(const wxString& path, AudioFrames& out) {
    // Opened here first: libsndfile's message for a missing or unreadable file is
    // vaguer than the system's.
    std::unique_ptr<FileSource> src = FileSource::Open(path);
    if (!src) return Result::FailErrno(Failure::CannotOpen, quoted(path), "cannot open the audio file");
    WavLayout layout;
    if (read_wav_layout(*src, layout).ok() && layout.format.codec == WavCodec::ImaAdpcm)
        return read_ima_wav(path, *src, layout, out);
    const int fd = ::dup(::fileno(src->handle()));
    if (fd < 0) return Result::FailErrno(Failure::CannotOpen, quoted(path), "cannot open the audio file");
    src.reset();
    ::lseek(fd, 0, SEEK_SET);
    SF_INFO info{};
    SndfilePtr file(sf_open_fd(fd, SFM_READ, &info, SF_TRUE));
    if (!file) {
        return Result::Fail(Failure::Malformed, quoted(path),
                            "not an audio file Tembrix can read (" + library_reason(nullptr) + ")");
    }
    if (info.channels < 1 || info.samplerate < 1)
        return Result::Fail(Failure::Malformed, quoted(path), "the file names no channels or no sample rate");

    const double maxFrames = kMaxInputSeconds * info.samplerate;
    auto tooLong = [&](double frames) { return too_long(path, frames / info.samplerate); };
    if (info.frames > 0 && double(info.frames) > maxFrames) return tooLong(double(info.frames));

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
        if (double(frames.frames()) > maxFrames) return tooLong(double(frames.frames()));
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR)
        return Result::Fail(Failure::CannotRead, quoted(path),
                            "cannot be read to its end (" + library_reason(file.get()) + ")");
    if (frames.frames() == 0) return Result::Fail(Failure::Malformed, quoted(path), "holds no audio frames");
    for (float v : frames.samples)
        if (!std::isfinite(v))
            return Result::Fail(Failure::Malformed, quoted(path), "holds samples that are not numbers");
    out = std::move(frames);
    return Result();
}
