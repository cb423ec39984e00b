// What a microphone "hears" in the tests: SDL's disk driver reads capture input
// from the raw file named by SDL_DISKAUDIOFILEIN, in the format the program asks
// for (48000 Hz mono float32). SDL_DISKAUDIODELAY=0 lifts the real-time pacing.
// After the file's end the driver delivers silence.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace capture_input {

constexpr int kRate = 48000;
using Take = std::vector<float>;

inline size_t frames(double seconds) { return size_t(std::lround(seconds * kRate)); }

inline Take silence(double seconds) { return Take(frames(seconds), 0.0f); }

inline Take tone(double seconds, double hz = 440.0, double amplitude = 0.5) {
    Take t(frames(seconds));
    for (size_t i = 0; i < t.size(); ++i) t[i] = float(amplitude * std::sin(2 * M_PI * hz * double(i) / kRate));
    return t;
}

inline Take joined(std::initializer_list<Take> parts) {
    Take out;
    for (const Take& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Something like a spoken word: three syllables of a voiced sound (a 140 Hz
// fundamental with harmonics, swelling and fading), short pauses between them,
// and `quiet` seconds of silence before and after.
inline Take speech(double quiet = 0.6) {
    Take word;
    const double syllables[3] = {0.18, 0.12, 0.22};
    for (double len : syllables) {
        Take s(frames(len));
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / kRate;
            const double env = std::sin(M_PI * t / len);
            double v = 0;
            for (int h = 1; h <= 6; ++h) v += std::sin(2 * M_PI * 140.0 * h * t) / h;
            s[i] = float(0.3 * env * v);
        }
        word = joined({word, s, silence(0.06)});
    }
    return joined({silence(quiet), word, silence(quiet)});
}

inline void write(const std::string& path, const Take& take) {
    fixtures::Bytes b(take.size() * sizeof(float));
    if (!take.empty()) std::memcpy(b.data(), take.data(), b.size());  // little-endian host: float32 LE
    fixtures::write_file(path, b);
}

// Points the disk driver's capture at `path`; `paced` keeps real time.
inline void use(const std::string& path, bool paced) {
    setenv("SDL_DISKAUDIOFILEIN", path.c_str(), 1);
    if (paced)
        unsetenv("SDL_DISKAUDIODELAY");
    else
        setenv("SDL_DISKAUDIODELAY", "0", 1);
}

}  // namespace capture_input
