#include "convert/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The gating block of integrated loudness.
constexpr double kBlockSeconds = 0.4;

struct StateCloser {
    void operator()(ebur128_state* st) const { ebur128_destroy(&st); }
};

}  // namespace

double integrated_loudness(const AudioFrames& in) {
    const double none = -std::numeric_limits<double>::infinity();
    const size_t frames = in.frames();
    if (frames == 0 || in.rate < 1) return none;
    std::unique_ptr<ebur128_state, StateCloser> st(
        ebur128_init(unsigned(in.channels), static_cast<unsigned long>(in.rate), EBUR128_MODE_I));
    if (!st) return none;
    const bool whole = in.seconds() >= kBlockSeconds;
    // The shorter take is measured as one window of its own length; the state keeps
    // the last 400 ms, so such a window always fits.
    const unsigned long windowMs = whole ? 0 : (unsigned long)(std::floor(in.seconds() * 1000.0));
    if (!whole && windowMs == 0) return none;
    if (ebur128_add_frames_float(st.get(), in.samples.data(), frames) != EBUR128_SUCCESS) return none;
    double lufs = none;
    const int rc = whole ? ebur128_loudness_global(st.get(), &lufs) : ebur128_loudness_window(st.get(), windowMs, &lufs);
    if (rc != EBUR128_SUCCESS || std::isnan(lufs)) return none;
    return lufs;
}

double peak_dbfs(const AudioFrames& in) {
    float peak = 0;
    for (float v : in.samples) peak = std::max(peak, v < 0 ? -v : v);
    return to_dbfs(peak);
}

void apply_gain(AudioFrames& in, double db) {
    const float g = float(from_dbfs(db));
    for (float& v : in.samples) v *= g;
}
