// Reading what SDL's disk driver wrote (raw S16 mono at Sound::kRate) and finding
// sounds in it. The driver writes silence whenever the device is open and nothing
// is queued, so a sound is located in the stream rather than measured from its start.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace disk {

using Pcm = std::vector<int16_t>;

inline Pcm read_output(const std::string& path) {
    const fixtures::Bytes b = fixtures::read_file(path);
    Pcm out(b.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = int16_t(uint16_t(b[2 * i] | (b[2 * i + 1] << 8)));
    return out;
}

inline size_t first_nonzero(const Pcm& s) {
    return size_t(std::find_if(s.begin(), s.end(), [](int16_t v) { return v != 0; }) - s.begin());
}

// Where the first `keyLength` sound samples from its first non-zero one appear in
// `out`, shifted back to where the sound starts; -1 when they do not appear.
inline long locate_start(const Pcm& out, const Pcm& sound, long from = 0, size_t keyLength = 256) {
    const size_t k0 = first_nonzero(sound);
    if (k0 == sound.size()) return -1;
    const size_t n = std::min(keyLength, sound.size() - k0);
    auto begin = out.begin() + std::min<long>(from + long(k0), long(out.size()));
    auto it = std::search(begin, out.end(), sound.begin() + long(k0), sound.begin() + long(k0 + n));
    if (it == out.end()) return -1;
    const long start = long(it - out.begin()) - long(k0);
    return start;
}

// Start of the whole of `sound`, sample for sample, in `out`; -1 when it is not there.
inline long find_sound(const Pcm& out, const Pcm& sound) {
    for (long from = 0;;) {
        const long start = locate_start(out, sound, from);
        if (start < 0) return -1;
        if (size_t(start) + sound.size() <= out.size() &&
            std::equal(sound.begin(), sound.end(), out.begin() + start))
            return start;
        from = start + 1;
    }
}

// How many samples of `sound`, from its start, follow `start` in `out` unchanged.
inline size_t matching_prefix(const Pcm& out, long start, const Pcm& sound) {
    size_t n = 0;
    while (n < sound.size() && size_t(start) + n < out.size() && out[size_t(start) + n] == sound[n]) ++n;
    return n;
}

inline bool all_silent(const Pcm& out, size_t from) {
    return std::all_of(out.begin() + long(std::min(from, out.size())), out.end(), [](int16_t v) { return v == 0; });
}

// Frequency of a tone from its zero crossings, and its RMS level.
inline double tone_hz(const Pcm& s, int rate) {
    size_t crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    return s.empty() ? 0.0 : double(crossings) / 2.0 / (double(s.size()) / rate);
}

inline double rms(const Pcm& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

}  // namespace disk
