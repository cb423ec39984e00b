#include "convert/encoded_peaks.h"

#include <algorithm>
#include <limits>

#include "base/byte_source.h"
#include "convert/loudness.h"
#include "convert/resample.h"
#include "convert/wav_format.h"
#include "convert/wav_reader.h"

namespace {

constexpr int kOversampling = 4;

}  // namespace

double true_peak_dbtp(const AudioFrames& in) {
    const double sample = peak_dbfs(in);
    AudioFrames over;
    if (in.frames() == 0 || !resample(in, in.rate * kOversampling, over)) return sample;
    // The oversampled signal passes through every original sample, up to the filter's ripple.
    return std::max(sample, peak_dbfs(over));
}

Peaks decoded_peaks(const std::vector<uint8_t>& wav) {
    Peaks p;
    p.sampleDbfs = p.trueDbtp = -std::numeric_limits<double>::infinity();
    WavLayout layout;
    if (!read_wav_layout(MemorySource(wav.data(), wav.size()), layout) || !can_decode_wav(layout.format)) return p;
    AudioFrames audio;
    decode_wav(wav.data(), wav.size(), layout, audio);
    p.sampleDbfs = peak_dbfs(audio);
    p.trueDbtp = true_peak_dbtp(audio);
    return p;
}
