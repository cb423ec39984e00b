/*
 * Measures how loud the peaks of a written sample get once it is decoded: decoded_peaks() reads
 * the WAV image's layout, decodes it, then takes the largest sample and the true peak.
 * true_peak_dbtp() feeds the frames to libebur128 in true-peak mode and returns the larger of that
 * reading and the plain sample peak.
 */
#include "convert/encoded_peaks.h"

#include <ebur128.h>

#include <algorithm>
#include <memory>
#include <limits>

#include "base/byte_source.h"
#include "convert/loudness.h"
#include "convert/wav_format.h"
#include "convert/wav_reader.h"

namespace {

struct StateCloser {
    // libebur128's destroy takes the state's address, so the deleter passes the address of its own
    // copy.
    void operator()(ebur128_state* st) const { ebur128_destroy(&st); }
};

}  // namespace

double true_peak_dbtp(const AudioFrames& in) {
    const double sample = peak_dbfs(in);
    // With no frames or no usable rate, libebur128 has nothing to measure, so the sample peak is
    // the answer.
    if (in.frames() == 0 || in.rate < 1) return sample;
    std::unique_ptr<ebur128_state, StateCloser> st(
        ebur128_init(unsigned(in.channels), static_cast<unsigned long>(in.rate), EBUR128_MODE_TRUE_PEAK));
    if (!st || ebur128_add_frames_float(st.get(), in.samples.data(), in.frames()) != EBUR128_SUCCESS) return sample;
    // Per-channel readings are linear; a channel whose query fails is skipped, and the largest
    // reading wins.
    double peak = 0;
    for (unsigned c = 0; c < unsigned(in.channels); ++c) {
        double p = 0;
        if (ebur128_true_peak(st.get(), c, &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
    }
    // The oversampled signal passes through every original sample, up to the filter's ripple.
    return std::max(sample, to_dbfs(peak));
}

Peaks decoded_peaks(const std::vector<uint8_t>& wav) {
    Peaks p;
    // These stay -infinity when the layout cannot be read or its format cannot be decoded.
    p.sampleDbfs = p.trueDbtp = -std::numeric_limits<double>::infinity();
    WavLayout layout;
    if (!read_wav_layout(MemorySource(wav.data(), wav.size()), layout) || !can_decode_wav(layout.format)) return p;
    AudioFrames audio;
    decode_wav(wav.data(), wav.size(), layout, audio);
    p.sampleDbfs = peak_dbfs(audio);
    p.trueDbtp = true_peak_dbtp(audio);
    return p;
}
