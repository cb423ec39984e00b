#include "convert/denoise.h"

#include <speex/speex_preprocess.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The suppressor works on 20 ms frames.
constexpr double kFrameSeconds = 0.020;
constexpr double kPi = 3.14159265358979323846;

// The expander: 10 ms readings; 12 dB less up to 4 dB over the noise floor (where
// the floor's own readings stray), nothing from 14 dB over it; 60 ms to close after a word.
constexpr double kExpanderWindowSeconds = 0.010;
constexpr double kExpanderDepthDb = 12.0, kExpanderFullDb = 4.0, kExpanderNoneDb = 14.0;
constexpr double kExpanderReleaseSeconds = 0.060;

// Second-order Butterworth high-pass (RBJ's biquad, Q = 1/sqrt 2): 12 dB per octave,
// gentle enough to leave a voice's fundamental as it was.
void high_pass(std::vector<float>& x, int rate) {
    if (kHighPassHz * 2 >= rate) return;
    const double w = 2 * kPi * kHighPassHz / rate, alpha = std::sin(w) / std::sqrt(2.0), c = std::cos(w);
    const double a0 = 1 + alpha;
    const double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& v : x) {
        const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = v;
        y2 = y1;
        y1 = y;
        v = float(y);
    }
}

struct StateCloser {
    void operator()(SpeexPreprocessState* st) const { speex_preprocess_state_destroy(st); }
};

// One channel through the suppressor. It takes 16-bit frames: the channel is scaled
// to use their range and scaled back, so that neither a quiet take loses its detail
// nor a loud one (a float file past full scale) clips.
void suppress(std::vector<float>& x, int rate) {
    const int frame = std::max(16, int(std::lround(kFrameSeconds * rate)));
    std::unique_ptr<SpeexPreprocessState, StateCloser> st(speex_preprocess_state_init(frame, rate));
    if (!st) return;
    // Voice detection is off by default; asking for that again makes the library print a warning.
    int on = 1, off = 0, suppressDb = -kNoiseSuppressDb;
    speex_preprocess_ctl(st.get(), SPEEX_PREPROCESS_SET_DENOISE, &on);
    speex_preprocess_ctl(st.get(), SPEEX_PREPROCESS_SET_NOISE_SUPPRESS, &suppressDb);
    speex_preprocess_ctl(st.get(), SPEEX_PREPROCESS_SET_AGC, &off);
    speex_preprocess_ctl(st.get(), SPEEX_PREPROCESS_SET_DEREVERB, &off);

    float peak = 0;
    for (float v : x) peak = std::max(peak, std::fabs(v));
    if (!(peak > 0)) return;
    const float scale = 30000.0f / peak;
    const size_t n = x.size(), f = size_t(frame);
    std::vector<spx_int16_t> buf(f);
    auto run = [&](bool keep) {
        for (size_t at = 0; at < n; at += f) {
            const size_t len = std::min(f, n - at);
            for (size_t i = 0; i < f; ++i) buf[i] = i < len ? spx_int16_t(std::lround(x[at + i] * scale)) : 0;
            speex_preprocess_run(st.get(), buf.data());
            if (keep)
                for (size_t i = 0; i < len; ++i) x[at + i] = float(buf[i]) / scale;
        }
    };
    // The first pass only learns the noise, so that the take's first words are
    // cleaned as well as its last.
    run(false);
    run(true);
}

// What the suppressor leaves between the words is lowered further by a downward
// expander on the 10 ms level of the noisy channel: the same gain for every frequency, so the residue
// keeps its sound (no warbling tones) and only gets quieter.
// `key` is the channel before suppression: there the words stand above the noise
// by their own signal-to-noise ratio, which the suppressor's output no longer shows.
void expand_gaps(std::vector<float>& x, const std::vector<float>& key, int rate) {
    const size_t win = std::max<size_t>(1, size_t(kExpanderWindowSeconds * rate)), n = x.size();
    if (n < win) return;
    std::vector<double> level(n / win);
    for (size_t k = 0; k < level.size(); ++k) {
        double sum = 0;
        for (size_t i = k * win; i < (k + 1) * win; ++i) sum += double(key[i]) * key[i];
        level[k] = 10 * std::log10(sum / double(win) + 1e-20);
    }
    std::vector<double> sorted = level;
    const size_t q = sorted.size() / 10;
    std::nth_element(sorted.begin(), sorted.begin() + long(q), sorted.end());
    const double floor = sorted[q];
    // The gain of each window, in dB.
    std::vector<double> target(level.size());
    for (size_t k = 0; k < level.size(); ++k)
        target[k] = -kExpanderDepthDb *
                    std::clamp((floor + kExpanderNoneDb - level[k]) / (kExpanderNoneDb - kExpanderFullDb), 0.0, 1.0);
    // Opens at once before a word (looking one window ahead), closes slowly after it.
    const double release = std::exp(-1.0 / (kExpanderReleaseSeconds * rate));
    double gain = target.empty() ? 0 : target[0];
    for (size_t i = 0; i < n; ++i) {
        const size_t k = std::min(i / win, level.size() - 1);
        const double want = std::max(target[k], target[std::min(k + 1, level.size() - 1)]);
        gain = want > gain ? want : want + (gain - want) * release;
        x[i] = float(x[i] * std::pow(10.0, gain / 20));
    }
}

}  // namespace

void reduce_noise(AudioFrames& audio) {
    const size_t ch = size_t(audio.channels), frames = audio.frames();
    if (ch == 0 || frames == 0 || audio.rate < 1) return;
    std::vector<float> one(frames);
    for (size_t c = 0; c < ch; ++c) {
        for (size_t i = 0; i < frames; ++i) one[i] = audio.samples[i * ch + c];
        high_pass(one, audio.rate);
        const std::vector<float> key = one;
        suppress(one, audio.rate);
        expand_gaps(one, key, audio.rate);
        for (size_t i = 0; i < frames; ++i) audio.samples[i * ch + c] = one[i];
    }
}
