/*
 * Measures loudness with libebur128 in integrated mode and measures or changes a take's sample
 * level. LoudnessMeter owns one library state: Add feeds it interleaved frames and counts them,
 * and Lufs reads the gated global loudness, or for a take under one 400 ms block the loudness of a
 * window as long as the take. A failed Add latches m_failed, and from then on Lufs gives
 * -infinity. integrated_loudness runs one meter over a whole take.
 */
#include "convert/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The gating block of integrated loudness.
constexpr double kBlockSeconds = 0.4;

ebur128_state* state_of(void* p) { return static_cast<ebur128_state*>(p); }

}  // namespace

LoudnessMeter::LoudnessMeter(int channels, int rate) : m_rate(rate) {
    // With a channel count or rate below 1, m_state stays null, so Add ignores input and Lufs
    // returns -infinity.
    if (channels >= 1 && rate >= 1)
        m_state = ebur128_init(unsigned(channels), static_cast<unsigned long>(rate), EBUR128_MODE_I);
}

LoudnessMeter::~LoudnessMeter() {
    if (!m_state) return;
    ebur128_state* st = state_of(m_state);
    ebur128_destroy(&st);
}

void LoudnessMeter::Add(const float* in, size_t frames) {
    if (!m_state || m_failed || frames == 0) return;
    // After one failure every later Add returns early.
    m_failed = ebur128_add_frames_float(state_of(m_state), in, frames) != EBUR128_SUCCESS;
    m_frames += frames;
}

double LoudnessMeter::Lufs() const {
    const double none = -std::numeric_limits<double>::infinity();
    if (!m_state || m_failed || m_frames == 0) return none;
    const double seconds = double(m_frames) / m_rate;
    // For example, 16000 frames at 48000 Hz are 0.333 s, under 0.4, so a 333 ms window is read.
    const bool whole = seconds >= kBlockSeconds;
    // The shorter take is measured as one window of its own length; the state keeps
    // the last 400 ms, so such a window always fits.
    const unsigned long windowMs = whole ? 0 : (unsigned long)(std::floor(seconds * 1000.0));
    // A take under 1 ms floors to a 0 ms window, which measures nothing.
    if (!whole && windowMs == 0) return none;
    double lufs = none;
    const int rc = whole ? ebur128_loudness_global(state_of(m_state), &lufs)
                         : ebur128_loudness_window(state_of(m_state), windowMs, &lufs);
    // A NaN from the library is reported as silence.
    if (rc != EBUR128_SUCCESS || std::isnan(lufs)) return none;
    return lufs;
}

double integrated_loudness(const AudioFrames& in) {
    const size_t frames = in.frames();
    if (frames == 0 || in.rate < 1) return -std::numeric_limits<double>::infinity();
    LoudnessMeter meter(in.channels, in.rate);
    meter.Add(in.samples.data(), frames);
    return meter.Lufs();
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
