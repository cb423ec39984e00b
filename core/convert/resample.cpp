#include "convert/resample.h"

#include <soxr.h>

#include <cmath>

Result resample(const AudioFrames& in, int rate, AudioFrames& out) {
    if (rate < 1 || in.rate < 1 || in.channels < 1)
        return fail(Failure::Refused, wxString(), wxString::Format("cannot resample %d Hz to %d Hz", in.rate,
                                                                           rate));
    if (in.rate == rate) {
        out = in;
        return Result();
    }
    const size_t inFrames = in.frames();
    // One spare frame for the rounding of the ratio; soxr_oneshot says how many it wrote.
    const size_t room = size_t(std::ceil(double(inFrames) * rate / in.rate)) + 1;
    AudioFrames result;
    result.rate = rate;
    result.channels = in.channels;
    result.samples.resize(room * size_t(in.channels));
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    size_t done = 0;
    const soxr_error_t error = soxr_oneshot(double(in.rate), double(rate), unsigned(in.channels), in.samples.data(),
                                            inFrames, nullptr, result.samples.data(), room, &done, &io, &quality,
                                            nullptr);
    if (error)
        return fail(Failure::Refused, wxString(),
                            wxString::Format("cannot resample %d Hz to %d Hz (%s)", in.rate, rate, error));
    result.samples.resize(done * size_t(in.channels));
    out = std::move(result);
    return Result();
}
