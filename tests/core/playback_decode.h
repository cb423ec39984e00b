// What the sound layer is handed to play: a file decoded by the core into playback
// frames, in the sound layer's 16-bit form, so that a test compares it with the
// output stream and other decodes sample for sample.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/playback_frames.h"

struct Decoded {
    Result result;
    std::vector<int16_t> pcm;

    bool IsOk() const { return result.ok() && !pcm.empty(); }
    double Duration() const { return double(pcm.size()) / kPlaybackRate; }
};

inline Decoded decoded_of(const Result& r, const std::vector<float>& frames) {
    Decoded d{r, {}};
    if (!r) return d;
    d.pcm.resize(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        d.pcm[i] = int16_t(std::clamp(std::lround(double(frames[i]) * 32768.0), -32768L, 32767L));
    return d;
}
template <class Bytes>
Decoded decode_bytes(const Bytes& b) {
    std::vector<float> f;
    const Result r = load_playback(b.data(), b.size(), f);
    return decoded_of(r, f);
}
inline Decoded decode_file(const std::string& path) {
    std::vector<float> f;
    const Result r = load_playback(wxString::FromUTF8(path), f);
    return decoded_of(r, f);
}
inline Decoded decode_stretch(const std::string& path, uint64_t offset, uint64_t length) {
    std::vector<float> f;
    const Result r = load_playback(wxString::FromUTF8(path), offset, length, f);
    return decoded_of(r, f);
}
