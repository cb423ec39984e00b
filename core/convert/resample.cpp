#include "convert/resample.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>

#include "base/translate.h"

Result resample(const AudioFrames& in, int rate, AudioFrames& out) {
    if (rate < 1 || in.rate < 1 || in.channels < 1)
        return fail(Failure::Refused, wxString(), from_utf8(trf("cannot resample %d Hz to %d Hz", in.rate, rate)));
    if (in.rate == rate) {
        out = in;
        return Result();
    }
    // Through the stream, so that soxr sees the input in bounded pieces as it does
    // everywhere else.
    StreamResampler stream;
    Result r = stream.Start(in.rate, rate, in.channels);
    if (!r) return r;
    AudioFrames result;
    result.rate = rate;
    result.channels = in.channels;
    // One spare frame for the rounding of the ratio.
    result.samples.reserve((size_t(std::ceil(double(in.frames()) * rate / in.rate)) + 1) * size_t(in.channels));
    r = stream.Add(in.samples.data(), in.frames(), result.samples);
    if (r) r = stream.Finish(result.samples);
    if (!r) return r;
    out = std::move(result);
    return Result();
}

namespace {
// Output frames made per call to soxr while the filter empties.
constexpr size_t kFlushFrames = 4096;
// Input frames handed to soxr per call. Given a whole minute at once, soxr grows its
// own buffer to hold it (by realloc, which a sanitizer turns into a copy each time).
constexpr size_t kPieceFrames = 16384;
}  // namespace

StreamResampler::~StreamResampler() {
    if (m_soxr) soxr_delete(m_soxr);
}

Result StreamResampler::Start(int fromRate, int toRate, int channels) {
    if (m_soxr) soxr_delete(m_soxr);
    m_soxr = nullptr;
    m_fromRate = fromRate;
    m_toRate = toRate;
    m_channels = channels;
    if (toRate < 1 || fromRate < 1 || channels < 1)
        return fail(Failure::Refused, wxString(), from_utf8(trf("cannot resample %d Hz to %d Hz", fromRate, toRate)));
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    soxr_error_t error = nullptr;
    m_soxr = soxr_create(double(fromRate), double(toRate), unsigned(channels), &error, &io, &quality, nullptr);
    if (error || !m_soxr)
        return fail(Failure::Refused, wxString(),
                    from_utf8(trf("cannot resample %d Hz to %d Hz (%s)", fromRate, toRate,
                                  error ? std::string(error) : tr("no resampler"))));
    return Result();
}

Result StreamResampler::Process(const float* in, size_t frames, std::vector<float>& out) {
    const size_t channels = size_t(m_channels);
    // Room for this piece at the new rate, and for what the filter held back before.
    const size_t room = in ? size_t(std::ceil(double(frames) * m_toRate / m_fromRate)) + kFlushFrames : kFlushFrames;
    for (;;) {
        const size_t at = out.size();
        out.resize(at + room * channels);
        size_t used = 0, made = 0;
        const soxr_error_t error =
            soxr_process(m_soxr, in, frames, in ? &used : nullptr, out.data() + at, room, &made);
        out.resize(at + made * channels);
        if (error)
            return fail(Failure::Refused, wxString(),
                        from_utf8(trf("cannot resample %d Hz to %d Hz (%s)", m_fromRate, m_toRate, error)));
        if (in) {
            in += used * channels;
            frames -= used;
            if (frames == 0 && made < room) return Result();
        } else if (made == 0) {
            return Result();
        }
    }
}

Result StreamResampler::Add(const float* in, size_t frames, std::vector<float>& out) {
    if (!m_soxr) return fail(Failure::Refused, wxString(), from_utf8(tr("the resampler was not started")));
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(kPieceFrames, frames - done);
        Result r = Process(in + done * size_t(m_channels), n, out);
        if (!r) return r;
        done += n;
    }
    return Result();
}

Result StreamResampler::Finish(std::vector<float>& out) {
    if (!m_soxr) return fail(Failure::Refused, wxString(), from_utf8(tr("the resampler was not started")));
    return Process(nullptr, 0, out);
}
