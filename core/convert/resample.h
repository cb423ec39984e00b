// Changing the sample rate with soxr at its very-high quality.
#pragma once
#include "convert/audio_frames.h"
#include "io/result.h"

// `in` resampled to `rate` into `out` (a copy when the rates agree). Fails only
// when soxr refuses (a rate it cannot handle), with its reason.
Result resample(const AudioFrames& in, int rate, AudioFrames& out);

// Resampling audio that arrives a piece at a time, with the filter of resample(), so
// that a long input is never held whole at its own rate.
class StreamResampler {
public:
    StreamResampler() = default;
    ~StreamResampler();
    StreamResampler(const StreamResampler&) = delete;
    StreamResampler& operator=(const StreamResampler&) = delete;

    // Fails when soxr refuses the rates, with its reason.
    Result Start(int fromRate, int toRate, int channels);
    // Appends to `out` what `frames` more interleaved frames at `in` give.
    Result Add(const float* in, size_t frames, std::vector<float>& out);
    // Appends what the filter still holds once the input has ended.
    Result Finish(std::vector<float>& out);

private:
    Result Process(const float* in, size_t frames, std::vector<float>& out);

    struct soxr* m_soxr = nullptr;
    int m_fromRate = 0, m_toRate = 0, m_channels = 0;
};
