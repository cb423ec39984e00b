#include "convert/read_audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/regular_file.h"
#include "convert/ima_adpcm.h"
#include "convert/mix_down.h"
#include "convert/mpeg_audio.h"
#include "convert/resample.h"
#include "convert/wav_reader.h"
#include "io/byte_source.h"
#include "base/translate.h"

namespace {

// Samples (frames times channels) decoded per piece: large enough to keep the
// per-call cost small, small enough that a piece is a few hundred kilobytes
// whatever the channel count (a file may have a thousand).
constexpr size_t kPieceSamples = 65536;

// Frames a resampler may give beyond the ratio: its rounding and its filter's tail.
constexpr double kResampleSlackFrames = 4096;

size_t piece_frames(int channels) { return std::max<size_t>(1, kPieceSamples / size_t(channels)); }

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// Why libsndfile could not open a file, in its words, without its full stop. For a
// file it could not make sense of (a few bytes of an MP3) it blames the file's
// existence or a pipe: the file was opened here and is a regular one, so that text
// is put right.
wxString open_failure_reason() {
    wxString why = wxString::FromUTF8(sf_strerror(nullptr)).Trim();
    if (why.EndsWith(".")) why.RemoveLast();
    if (why.Contains("regular file") || why.Contains("does not exist"))
        return from_utf8(tr("too short or damaged to be read"));
    return why;
}

// libsndfile's own words for a failure while reading, without its full stop.
wxString library_reason(SNDFILE* file) {
    wxString why = wxString::FromUTF8(sf_strerror(file)).Trim();
    if (why.EndsWith(".")) why.RemoveLast();
    return why;
}

Result too_long(const wxString& path, double seconds) {
    return fail(Failure::Refused, path,
                from_utf8(trf("longer than %s s (%s s); pick a shorter file",
                              wxString::Format("%.0f", kMaxInputSeconds).utf8_string(),
                              wxString::Format("%.1f", seconds).utf8_string())));
}

Result check_rate(const wxString& path, int rate) {
    if (rate >= kMinInputRate && rate <= kMaxInputRate) return Result();
    return fail(Failure::Malformed, path,
                from_utf8(trf("states a sample rate of %d Hz, outside %d..%d Hz", rate, kMinInputRate, kMaxInputRate)));
}

// The file being read, or `size` bytes of it from `base` (a voice file's sample).
class DescriptorSource : public ByteSource {
public:
    DescriptorSource(int fd, uint64_t base, uint64_t size) : m_fd(fd), m_base(base), m_size(size) {}
    uint64_t size() const override { return m_size; }
    bool read_at(uint64_t offset, void* dst, size_t n) const override {
        return offset <= m_size && n <= m_size - offset && read_all_at(m_fd, m_base + offset, dst, n);
    }

private:
    int m_fd;
    uint64_t m_base, m_size;
};

// libsndfile reading a ByteSource: a stretch of a file, or bytes in memory.
struct VirtualFile {
    const ByteSource* src;
    sf_count_t at = 0;

    static sf_count_t length(void* self) { return sf_count_t(static_cast<VirtualFile*>(self)->src->size()); }
    static sf_count_t seek(sf_count_t offset, int whence, void* self) {
        VirtualFile& f = *static_cast<VirtualFile*>(self);
        const sf_count_t size = sf_count_t(f.src->size());
        const sf_count_t from = whence == SEEK_CUR ? f.at : whence == SEEK_END ? size : 0;
        f.at = std::clamp<sf_count_t>(from + offset, 0, size);
        return f.at;
    }
    static sf_count_t read(void* dst, sf_count_t count, void* self) {
        VirtualFile& f = *static_cast<VirtualFile*>(self);
        const sf_count_t n = std::min<sf_count_t>(count, sf_count_t(f.src->size()) - f.at);
        if (n <= 0 || !f.src->read_at(uint64_t(f.at), dst, size_t(n))) return 0;
        f.at += n;
        return n;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* self) { return static_cast<VirtualFile*>(self)->at; }
};

// Takes decoded audio a piece at a time: refuses values that are not numbers and
// audio past the length cap, mixes down and resamples, and keeps only the result.
class FrameSink {
public:
    FrameSink(const wxString& path, int rate, int channels, const ReadTarget& target, AudioFileInfo& learnt)
        : m_path(path), m_rate(rate), m_channels(channels),
          m_maxFrames(kMaxInputSeconds * rate), m_learnt(learnt) {
        m_out.channels = target.channels > 0 ? target.channels : channels;
        m_out.rate = target.rate > 0                           ? target.rate
                     : target.maxRate > 0 && rate > target.maxRate ? target.maxRate
                                                                 : rate;
        m_observe = target.observe;
    }

    // Makes room for what `inFrames` frames of the file become, so that the output is
    // not copied as it grows (a length the header states, within the cap).
    void Expect(double inFrames) {
        const double frames = std::min(inFrames, m_maxFrames) * m_out.rate / m_rate + kResampleSlackFrames;
        m_out.samples.reserve(size_t(frames) * size_t(m_out.channels));
    }

    Result Start() {
        if (m_out.rate == m_rate) return Result();
        Result r = m_resampler.Start(m_rate, m_out.rate, m_out.channels);
        if (!r) return fail(Failure::Refused, m_path, reason_of(r.error()));
        return r;
    }

    // `count` interleaved frames of the file's channels.
    Result Add(const float* in, size_t count) {
        if (count == 0) return Result();
        for (size_t i = 0; i < count * size_t(m_channels); ++i)
            if (!std::isfinite(in[i]))
                return fail(Failure::Malformed, m_path, from_utf8(tr("holds samples that are not numbers")));
        m_inFrames += count;
        if (double(m_inFrames) > m_maxFrames) {
            m_learnt.tooLong = true;
            return too_long(m_path, double(m_inFrames) / m_rate);
        }
        if (m_observe) m_observe(in, count, m_channels, m_rate);
        const float* mixed = in;
        if (m_out.channels != m_channels) {
            m_mixed.resize(count * size_t(m_out.channels));
            mix_frames(in, count, m_channels, m_mixed.data(), m_out.channels);
            mixed = m_mixed.data();
        }
        if (m_out.rate == m_rate) {
            m_out.samples.insert(m_out.samples.end(), mixed, mixed + count * size_t(m_out.channels));
            return Result();
        }
        return Resampled(m_resampler.Add(mixed, count, m_out.samples));
    }

    Result Finish(AudioFrames& out) {
        if (m_inFrames == 0) return fail(Failure::Malformed, m_path, from_utf8(tr("holds no audio frames")));
        if (m_out.rate != m_rate) {
            Result r = Resampled(m_resampler.Finish(m_out.samples));
            if (!r) return r;
        }
        // Give back what a header's claim reserved beyond the frames that came.
        if (m_out.samples.capacity() - m_out.samples.size() > m_out.samples.size() / 8) m_out.samples.shrink_to_fit();
        out = std::move(m_out);
        return Result();
    }

private:
    Result Resampled(const Result& r) const {
        if (r) return r;
        return fail(Failure::Refused, m_path, reason_of(r.error()));
    }

    wxString m_path;
    int m_rate, m_channels;
    double m_maxFrames;
    AudioFileInfo& m_learnt;
    std::function<void(const float*, size_t, int, int)> m_observe;
    size_t m_inFrames = 0;
    std::vector<float> m_mixed;
    StreamResampler m_resampler;
    AudioFrames m_out;
};

// The data chunk of a WAV file that decode_wav_piece() reads, a piece at a time.
Result read_wav_data(const wxString& path, const ByteSource& src, const WavLayout& layout, FrameSink& sink) {
    const WavFormat& f = layout.format;
    const bool adpcm = wav_is_adpcm(f);
    // Whole frames, or whole blocks of ADPCM, per piece.
    const size_t unitFrames = wav_frames_per_unit(f);
    const size_t units = std::max<size_t>(1, piece_frames(f.channels) / unitFrames);
    const uint64_t pieceBytes = uint64_t(units) * uint64_t(f.blockAlign);
    std::vector<uint8_t> bytes;
    std::vector<float> frames;
    size_t left = adpcm ? layout.factFrames : 0;  // frames the "fact" count still allows; 0 for no count
    for (uint64_t at = 0; at < layout.dataSize;) {
        const size_t n = size_t(std::min<uint64_t>(pieceBytes, layout.dataSize - at));
        bytes.resize(n);
        if (!src.read_at(layout.dataOffset + at, bytes.data(), n))
            return fail_errno(Failure::CannotRead, path, from_utf8(tr("cannot be read to its end")));
        at += n;
        frames.clear();
        decode_wav_piece(bytes.data(), n, f, left, frames);
        const size_t got = frames.size() / size_t(f.channels);
        Result r = sink.Add(frames.data(), got);
        if (!r) return r;
        if (left) {
            left -= std::min(left, got);
            if (!left) break;
        }
    }
    return Result();
}

// libsndfile's part: every other kind of file, decoded a piece at a time.
// `fd` is the whole file's descriptor, or -1 to read `src` alone.
Result read_with_libsndfile(const wxString& path, const ByteSource& src, int fd, const ReadTarget& target,
                            AudioFileInfo& learnt, AudioFrames& out) {
    SF_INFO info{};
    SF_VIRTUAL_IO io{&VirtualFile::length, &VirtualFile::seek, &VirtualFile::read, &VirtualFile::write,
                     &VirtualFile::tell};
    VirtualFile virtualFile{&src};
    SndfilePtr file(fd >= 0 ? sf_open_fd(fd, SFM_READ, &info, SF_FALSE)
                            : sf_open_virtual(&io, SFM_READ, &info, &virtualFile));
    if (!file)
        return fail(Failure::Malformed, path,
                    from_utf8(trf("not an audio file Tembrix can read (%s)", open_failure_reason().utf8_string())));
    if (info.channels < 1) return fail(Failure::Malformed, path, from_utf8(tr("the file names no channels")));
    Result r = check_rate(path, info.samplerate);
    if (!r) return r;
    // The length a WAV or AIFF header states is the data there; a streamed FLAC states
    // none, and an Ogg or MP3 one is a guess, so those are measured while decoding.
    const int container = info.format & SF_FORMAT_TYPEMASK;
    const bool lengthKnown = container != SF_FORMAT_FLAC && container != SF_FORMAT_OGG &&
                             container != SF_FORMAT_MPEG && info.frames != SF_COUNT_MAX;
    if (lengthKnown && double(info.frames) > kMaxInputSeconds * info.samplerate) {
        learnt.tooLong = true;
        return too_long(path, double(info.frames) / info.samplerate);
    }
    // A float file may hold values past full scale; they are kept and levelled later.
    sf_command(file.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    FrameSink sink(path, info.samplerate, info.channels, target, learnt);
    r = sink.Start();
    if (!r) return r;
    const size_t frames = piece_frames(info.channels);
    std::vector<float> piece(frames * size_t(info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), piece.data(), sf_count_t(frames));
        if (got <= 0) break;
        r = sink.Add(piece.data(), size_t(got));
        if (!r) return r;
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR)
        return fail(Failure::CannotRead, path,
                    from_utf8(trf("cannot be read to its end (%s)", library_reason(file.get()).utf8_string())));
    return sink.Finish(out);
}

// MPEG audio, through libmpg123 itself.
Result read_mpeg(const wxString& path, int fd, const ReadTarget& target, AudioFileInfo& learnt, AudioFrames& out) {
    std::optional<FrameSink> sink;
    MpegAudioSink to;
    to.start = [&](int rate, int channels) {
        Result r = check_rate(path, rate);
        if (!r) return r;
        sink.emplace(path, rate, channels, target, learnt);
        return sink->Start();
    };
    to.add = [&](const float* frames, size_t count) { return sink->Add(frames, count); };
    Result r = read_mpeg_audio(fd, path, to);
    if (!r) return r;
    return sink->Finish(out);
}

// Decodes `src`; `fd` is the whole file's descriptor when `src` is the whole file, else -1.
Result decode(const wxString& path, const ByteSource& src, int fd, AudioFrames& out, AudioFileInfo& learnt,
              const ReadTarget& target) {
    if (src.size() == 0) {
        learnt.empty = true;
        return fail(Failure::Malformed, path, from_utf8(tr("is empty")));
    }
    WavLayout layout;
    learnt.isWav = read_wav_layout(src, layout).ok();
    learnt.format = layout.format;
    if (!learnt.isWav && fd >= 0) {
        uint8_t head[4] = {};
        const size_t got = size_t(std::min<uint64_t>(sizeof head, src.size()));
        if (src.read_at(0, head, got) && looks_like_mpeg_audio(head, got)) return read_mpeg(path, fd, target, learnt, out);
    }
    if (!learnt.isWav || !can_decode_wav(layout.format))
        return read_with_libsndfile(path, src, fd, target, learnt, out);

    Result r = check_rate(path, layout.format.rate);
    if (!r) return r;
    // A WAV header's length is the data there (cut to the file): a long file is refused unread.
    const double count = wav_frame_count(layout);
    if (count > kMaxInputSeconds * layout.format.rate) {
        learnt.tooLong = true;
        return too_long(path, count / layout.format.rate);
    }
    learnt.empty = count < 1;
    FrameSink sink(path, layout.format.rate, layout.format.channels, target, learnt);
    sink.Expect(count);
    r = sink.Start();
    if (r) r = read_wav_data(path, src, layout, sink);
    if (!r) return r;
    return sink.Finish(out);
}

}  // namespace

Result read_audio(const wxString& path, AudioFrames& out, AudioFileInfo* info, const ReadTarget& target) {
    return read_audio(path, 0, UINT64_MAX, out, info, target);
}

Result read_audio(const wxString& path, uint64_t offset, uint64_t length, AudioFrames& out, AudioFileInfo* info,
                  const ReadTarget& target) {
    AudioFileInfo localInfo;
    AudioFileInfo& learnt = info ? *info : localInfo;
    learnt = AudioFileInfo();
    // Opened here rather than by libsndfile: the system says better why a file cannot be opened.
    // Only a regular file: a FIFO is refused, not waited on.
    Expected<RegularFile> opened = RegularFile::Open(path.fn_str(), tr("cannot open the audio file").c_str());
    if (!opened) {
        const Error& e = opened.error();
        // Only the open itself fails with CannotOpen and a system error; a file that is
        // there but is no regular one is refused without one.
        learnt.opened = !(e.kind() == Failure::CannotOpen && e.sysError() != 0);
        if (e.kind() == Failure::CannotOpen && e.sysError() == 0)
            return fail(Failure::Malformed, path,
                        from_utf8(trf("not an audio file Tembrix can read (%s)", tr("not a file"))));
        return fail(e.kind(), path, from_utf8(e.detail()), e.sysError());
    }
    learnt.opened = true;
    const uint64_t size = opened->size();
    if (offset > size) return fail(Failure::CannotRead, path, from_utf8(tr("cannot be read to its end")));
    const bool whole = offset == 0 && length >= size;
    const DescriptorSource src(opened->fd(), offset, std::min(length, size - offset));
    return decode(path, src, whole ? opened->fd() : -1, out, learnt, target);
}

Result read_audio(const void* data, size_t size, AudioFrames& out, AudioFileInfo* info, const ReadTarget& target) {
    AudioFileInfo localInfo;
    AudioFileInfo& learnt = info ? *info : localInfo;
    learnt = AudioFileInfo();
    learnt.opened = true;
    return decode(wxString(), MemorySource(data, size), -1, out, learnt, target);
}
