#include "convert/trim.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The level is read over 10 ms (a few pitch periods, so a vowel reads steady), every 1 ms.
constexpr double kWindowSeconds = 0.010;
constexpr double kHopSeconds = 0.001;
// The quietest tenth of the take is its noise floor.
constexpr double kFloorQuantile = 0.10;
// With less contrast than this between the floor and the loudest part the take is
// one steady sound (a tone, a hum with nothing on it), and all of it is kept.
constexpr double kMinContrastDb = 15.0;
// The core of the sound stands this far above the floor, or lies within this much
// of the loudest part: room noise never reaches it.
constexpr double kCoreAboveFloorDb = 15.0, kCoreBelowPeakDb = 30.0;
// From the core outwards the sound goes on while it stays this far above the floor
// (the floor's own 10 ms readings stray by a decibel or two): that keeps a soft onset
// and a fading end.
constexpr double kEdgeAboveFloorDb = 6.0, kEdgeBelowPeakDb = 40.0;
constexpr double kNothingDb = -400.0;

// Mean square over the channels, summed from the first frame: the level of any
// stretch in constant time.
class Power {
public:
    explicit Power(const AudioFrames& in) : m_sum(in.frames() + 1, 0.0) {
        const size_t ch = size_t(in.channels);
        for (size_t f = 0; f < in.frames(); ++f) {
            double p = 0;
            for (size_t c = 0; c < ch; ++c) p += double(in.samples[f * ch + c]) * in.samples[f * ch + c];
            m_sum[f + 1] = m_sum[f] + p / double(ch);
        }
    }
    // Mean square of frames [a, b) in dB.
    double db(size_t a, size_t b) const {
        const size_t n = m_sum.size() - 1;
        b = std::min(b, n);
        if (b <= a) return kNothingDb;
        const double ms = (m_sum[b] - m_sum[a]) / double(b - a);
        return ms > 1e-40 ? 10.0 * std::log10(ms) : kNothingDb;
    }

private:
    std::vector<double> m_sum;
};

// The take's 10 ms level at every 1 ms: env[k] is the level around the middle of hop k.
struct Envelope {
    explicit Envelope(const AudioFrames& in)
        : power(in),
          hop(std::max<size_t>(1, size_t(std::lround(kHopSeconds * in.rate)))),
          half(std::max<size_t>(1, size_t(std::lround(kWindowSeconds * in.rate / 2)))) {
        const size_t n = (in.frames() + hop - 1) / hop;
        env.resize(n);
        for (size_t k = 0; k < n; ++k) {
            const size_t mid = k * hop + hop / 2;
            env[k] = power.db(mid > half ? mid - half : 0, mid + half);
        }
    }
    // The level of the quietest tenth.
    double floor() const {
        std::vector<double> sorted = env;
        const size_t q = size_t(kFloorQuantile * double(sorted.size() - 1));
        std::nth_element(sorted.begin(), sorted.begin() + long(q), sorted.end());
        return sorted[q];
    }
    Power power;
    size_t hop, half;
    std::vector<double> env;
};

}  // namespace

double noise_floor_dbfs(const AudioFrames& in) {
    if (in.frames() == 0 || in.rate < 1) return to_dbfs(0);
    const double floor = Envelope(in).floor();
    return floor <= kNothingDb ? to_dbfs(0) : floor;
}

double format_floor_dbfs(int bits) { return to_dbfs(std::ldexp(1.0, -std::clamp(bits, 1, 24))); }

SoundSpan find_sound(const AudioFrames& in, double floorDbfs) {
    const size_t frames = in.frames();
    SoundSpan span;
    if (frames == 0 || in.rate < 1) return span;
    const Envelope levels(in);
    const std::vector<double>& env = levels.env;
    const size_t n = env.size(), hop = levels.hop, half = levels.half;
    const double loud = *std::max_element(env.begin(), env.end());
    if (loud < kSilenceDbfs) return span;
    const double floor = std::max(levels.floor(), floorDbfs);
    if (loud - floor < kMinContrastDb) {
        span.end = frames;
        return span;
    }
    const double core = std::max(floor + kCoreAboveFloorDb, loud - kCoreBelowPeakDb);
    const double edge = std::max(floor + kEdgeAboveFloorDb, loud - kEdgeBelowPeakDb);
    size_t a = 0;
    while (env[a] < core) ++a;
    size_t b = n - 1;
    while (env[b] < core) --b;
    while (a > 0 && env[a - 1] > edge) --a;
    while (b + 1 < n && env[b + 1] > edge) ++b;

    // The 10 ms reading rises before the sound does: the first (last) 1 ms block
    // above the edge level around it is where the sound begins (ends).
    const size_t reach = half / hop + 1;
    auto block_db = [&](size_t k) { return levels.power.db(k * hop, (k + 1) * hop); };
    size_t first = a;
    for (size_t k = a > reach ? a - reach : 0; k <= std::min(n - 1, a + reach); ++k)
        if (block_db(k) > edge) {
            first = k;
            break;
        }
    size_t last = b;
    for (size_t k = std::min(n - 1, b + reach) + 1; k-- > (b > reach ? b - reach : 0);)
        if (block_db(k) > edge) {
            last = k;
            break;
        }
    span.first = first * hop;
    span.end = std::min(frames, (last + 1) * hop);
    if (span.end <= span.first) span = SoundSpan{0, frames};
    return span;
}

SoundSpan trim_span(const AudioFrames& in, const SoundSpan& sound, const SilenceMargins& margins) {
    if (sound.empty()) return sound;
    auto frames_of = [&](double seconds) {
        if (!std::isfinite(seconds)) seconds = kTrimMarginSeconds;
        return size_t(std::lround(std::clamp(seconds, kTrimMarginSeconds, kMaxMarginSeconds) * in.rate));
    };
    const size_t lead = frames_of(margins.lead), tail = frames_of(margins.tail);
    SoundSpan kept;
    kept.first = sound.first > lead ? sound.first - lead : 0;
    kept.end = std::min(in.frames(), sound.end + tail);
    return kept;
}

AudioFrames cut(const AudioFrames& in, const SoundSpan& span) {
    AudioFrames out;
    out.rate = in.rate;
    out.channels = in.channels;
    const size_t end = std::min(span.end, in.frames());
    if (span.first < end)
        out.samples.assign(in.samples.begin() + long(span.first * size_t(in.channels)),
                           in.samples.begin() + long(end * size_t(in.channels)));
    return out;
}
