#include "convert/limiter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace {

// The gain falls over the attack before a peak, holds, and recovers over the attack again.
constexpr double kAttackSeconds = 0.005;
constexpr double kHoldSeconds = 0.020;
// Headroom against the rounding of the float arithmetic below.
constexpr double kSafety = 0.9999;

}  // namespace

bool limit_peaks(AudioFrames& in, double ceilingDbfs) {
    const size_t frames = in.frames(), ch = size_t(in.channels);
    if (frames == 0) return false;
    const double ceiling = from_dbfs(ceilingDbfs) * kSafety;

    // The gain each frame may have at most.
    std::vector<double> allowed(frames, 1.0);
    bool over = false;
    for (size_t f = 0; f < frames; ++f) {
        float peak = 0;
        for (size_t c = 0; c < ch; ++c) peak = std::max(peak, std::fabs(in.samples[f * ch + c]));
        if (peak > ceiling) {
            allowed[f] = ceiling / peak;
            over = true;
        }
    }
    if (!over) return false;

    // held[k] = least allowed gain over frames [k - hold, k + attack - 1]; the moving mean
    // of held over [i - attack + 1, i] then stays at or below allowed[i] for every frame,
    // as each of those windows covers frame i.
    const size_t attack = std::max<size_t>(1, size_t(std::lround(kAttackSeconds * in.rate)));
    const size_t hold = size_t(std::lround(kHoldSeconds * in.rate));
    std::vector<double> held(frames);
    std::deque<size_t> window;  // indices of rising allowed values: the front is the least
    size_t next = 0;
    for (size_t k = 0; k < frames; ++k) {
        const size_t last = std::min(frames - 1, k + attack - 1);
        for (; next <= last; ++next) {
            while (!window.empty() && allowed[window.back()] >= allowed[next]) window.pop_back();
            window.push_back(next);
        }
        const size_t first = k > hold ? k - hold : 0;
        while (window.front() < first) window.pop_front();
        held[k] = allowed[window.front()];
    }
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) {
        sum += held[i];
        if (i >= attack) sum -= held[i - attack];
        // The first frames average the windows there are; the least with allowed[i]
        // only guards against the drift of the running sum.
        const double gain = std::min(sum / double(std::min(i + 1, attack)), allowed[i]);
        for (size_t c = 0; c < ch; ++c) in.samples[i * ch + c] = float(in.samples[i * ch + c] * gain);
    }
    return true;
}
