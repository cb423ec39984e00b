// Takes as a microphone gives them: a spoken word (a fricative, then a voiced vowel
// that fades out) between stretches of room: digital silence, white noise, mains hum.
#pragma once
#include <cmath>
#include <complex>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace takes {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFricativeSeconds = 0.150, kVowelSeconds = 0.420, kFadeSeconds = 0.060;
constexpr double kWordSeconds = kFricativeSeconds + kVowelSeconds;

inline double rms_of(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(x[i]) * x[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// The word at `rate`, its vowel at `vowelDbfs` RMS: an "s"-like hiss (noise through a
// band-pass near 4 kHz) at `fricativeBelowDb` under the vowel, then a vowel whose
// pitch glides from 110 to 150 Hz (so no stretch of it repeats another), with its
// harmonics, 10 ms to rise and a straight 60 ms fade at the end.
inline std::vector<float> word(int rate, double vowelDbfs, double fricativeBelowDb = 20.0) {
    const size_t fric = size_t(std::lround(kFricativeSeconds * rate));
    const size_t vowel = size_t(std::lround(kVowelSeconds * rate));
    std::vector<float> out(fric + vowel, 0.0f);
    std::mt19937 rng(11);
    std::normal_distribution<double> white(0.0, 1.0);
    // Band-pass (RBJ, constant peak gain) at 4 kHz, Q 2.
    const double w = 2 * kPi * std::min(4000.0, rate * 0.3) / rate, alpha = std::sin(w) / 4, a0 = 1 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < fric; ++i) {
        const double x = white(rng), y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        out[i] = float(y);
    }
    const size_t rise = size_t(0.010 * rate), fade = size_t(kFadeSeconds * rate);
    double phase = 0;
    for (size_t i = 0; i < vowel; ++i) {
        phase += 2 * kPi * (110.0 + 40.0 * double(i) / double(vowel)) / rate;
        double v = 0;
        for (int h = 1; h <= 12 && 150.0 * h < rate / 2.0; ++h)
            v += std::sin(phase * h + h) / (h <= 4 ? 1.0 : h / 4.0);
        double env = i < rise ? double(i) / double(rise) : 1.0;
        if (i + fade > vowel) env *= double(vowel - i) / double(fade);
        out[fric + i] = float(v * env);
    }
    // Scaled so that the vowel's steady part and the hiss have the levels asked for.
    const double vowelGain = std::pow(10.0, vowelDbfs / 20) / rms_of(out, fric + rise, fric + vowel - fade);
    const double fricGain = std::pow(10.0, (vowelDbfs - fricativeBelowDb) / 20) / rms_of(out, 0, fric);
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(out[i] * (i < fric ? fricGain : vowelGain));
    return out;
}

enum class Room { Silence, White, Hum, Fan };

// `seconds` of room at `rate`: white noise, 50 Hz hum (with its odd harmonics) or a
// fan (noise mostly under 500 Hz, and the hum of its blades) at `dbfs` RMS, or digital
// silence.
inline std::vector<float> room(int rate, double seconds, Room kind, double dbfs, unsigned seed = 5) {
    std::vector<float> out(size_t(std::lround(seconds * rate)), 0.0f);
    if (kind == Room::Silence) return out;
    std::mt19937 rng(seed);
    std::normal_distribution<double> white(0.0, 1.0);
    double a = 0, b = 0;
    const double pole = 1 - std::exp(-2 * kPi * 450.0 / rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        switch (kind) {
            case Room::White: out[i] = float(white(rng)); break;
            case Room::Hum:
                out[i] = float(std::sin(2 * kPi * 50 * t) + 0.5 * std::sin(2 * kPi * 150 * t) +
                               0.25 * std::sin(2 * kPi * 250 * t));
                break;
            default:
                a += pole * (white(rng) - a);
                b += pole * (a - b);
                out[i] = float(b + 0.05 * std::sin(2 * kPi * 120 * t));
                break;
        }
    }
    const double gain = std::pow(10.0, dbfs / 20) / rms_of(out, 0, out.size());
    for (float& v : out) v = float(v * gain);
    return out;
}

// `lead` s of room, the word, `tail` s of room: the room goes on under the word.
inline std::vector<float> take(int rate, const std::vector<float>& word, Room kind, double roomDbfs,
                               double lead = 1.0, double tail = 1.0) {
    const size_t before = size_t(std::lround(lead * rate));
    std::vector<float> out = room(rate, lead + double(word.size()) / rate + tail, kind, roomDbfs);
    for (size_t i = 0; i < word.size() && before + i < out.size(); ++i) out[before + i] += word[i];
    return out;
}

// The gaps between the words of `clean`: its `frame`-long frames 60 dB under its
// loudest, and 3 frames from any louder one (so that no smearing of the words by a
// noise reduction counts as noise).
inline std::vector<bool> gaps(const std::vector<float>& clean, size_t frame) {
    const size_t n = clean.size() / frame;
    std::vector<bool> silent(n), quiet(n);
    double loudest = 0;
    for (size_t k = 0; k < n; ++k) loudest = std::max(loudest, rms_of(clean, k * frame, (k + 1) * frame));
    for (size_t k = 0; k < n; ++k) silent[k] = rms_of(clean, k * frame, (k + 1) * frame) < loudest * 1e-3;
    for (size_t k = 0; k < n; ++k) {
        quiet[k] = true;
        for (size_t j = k > 3 ? k - 3 : 0; j <= std::min(n - 1, k + 3); ++j) quiet[k] = quiet[k] && silent[j];
    }
    return quiet;
}

// The level (RMS, dBFS) of `x` over the frames `quiet` marks.
inline double gap_dbfs(const std::vector<float>& x, const std::vector<bool>& quiet, size_t frame) {
    double sum = 0;
    size_t count = 0;
    for (size_t k = 0; k < quiet.size(); ++k)
        if (quiet[k] && (k + 1) * frame <= x.size()) {
            for (size_t i = k * frame; i < (k + 1) * frame; ++i) sum += double(x[i]) * x[i];
            count += frame;
        }
    return 10 * std::log10(sum / double(std::max<size_t>(count, 1)) + 1e-30);
}

// The power spectrum (Hann window, bins from 2 to frame/2) of each `frame`-long frame
// of `x` that `quiet` marks.
inline std::vector<std::vector<double>> spectra(const std::vector<float>& x, const std::vector<bool>& quiet,
                                                size_t frame) {
    std::vector<std::vector<double>> out;
    for (size_t k = 0; k < quiet.size(); ++k) {
        if (!quiet[k] || (k + 1) * frame > x.size()) continue;
        std::vector<double> p;
        for (size_t b = 2; b < frame / 2; ++b) {
            std::complex<double> acc = 0;
            for (size_t i = 0; i < frame; ++i) {
                const double win = 0.5 - 0.5 * std::cos(2 * kPi * double(i) / double(frame));
                acc += std::polar(x[k * frame + i] * win, -2 * kPi * double(b * i) / double(frame));
            }
            p.push_back(std::norm(acc) + 1e-20);
        }
        out.push_back(std::move(p));
    }
    return out;
}

// Mean spectral flatness (geometric over arithmetic mean of the power spectrum) of
// `x` over the `frame`-long frames that `quiet` marks, each bin first divided by the
// mean spectrum of `reference` over the same frames: 0.56 or so for noise shaped
// like the reference (a Hann-windowed frame of white noise reads that), lower when
// tones come and go in it (the warbling a noise suppression can leave).
inline double flatness(const std::vector<float>& x, const std::vector<float>& reference, const std::vector<bool>& quiet,
                       size_t frame) {
    const std::vector<std::vector<double>> ref = spectra(reference, quiet, frame), got = spectra(x, quiet, frame);
    if (ref.empty() || got.empty()) return 0.0;
    std::vector<double> shape(ref[0].size(), 0.0);
    for (const auto& p : ref)
        for (size_t b = 0; b < p.size(); ++b) shape[b] += p[b] / double(ref.size());
    double sum = 0;
    for (const auto& p : got) {
        double logSum = 0, linSum = 0;
        for (size_t b = 0; b < p.size(); ++b) {
            logSum += std::log(p[b] / shape[b]);
            linSum += p[b] / shape[b];
        }
        const double n = double(p.size());
        sum += std::exp(logSum / n) / (linSum / n);
    }
    return sum / double(got.size());
}

}  // namespace takes
