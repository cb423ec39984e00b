// Audio files made and read in code with libsndfile: a tone with silence around
// it in any container and codec libsndfile writes (WAV of any kind, FLAC, Ogg
// Vorbis, Opus, MP3), the decoded frames of a file, and the frequency of a tone.
#pragma once
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace audio_files {

struct Decoded {
    std::vector<float> samples;  // interleaved
    int rate = 0;
    int channels = 0;
    int format = 0;              // libsndfile's SF_FORMAT_* value
    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    double seconds() const { return rate ? double(frames()) / rate : 0; }
};

// `lead` s of silence, `seconds` of a sine at `hz` with peak `amplitude` (the same
// in every channel), then `tail` s of silence.
inline std::vector<float> tone(int rate, int channels, double seconds, double hz = 440.0, double amplitude = 0.5,
                               double lead = 0.0, double tail = 0.0) {
    const size_t before = size_t(std::lround(lead * rate)), sound = size_t(std::lround(seconds * rate)),
                 after = size_t(std::lround(tail * rate));
    std::vector<float> out((before + sound + after) * size_t(channels), 0.0f);
    const double twoPi = 6.283185307179586;
    for (size_t i = 0; i < sound; ++i) {
        const float v = float(amplitude * std::sin(twoPi * hz * double(i) / rate));
        for (int c = 0; c < channels; ++c) out[(before + i) * size_t(channels) + size_t(c)] = v;
    }
    return out;
}

// Writes `samples` to `path` in libsndfile format `format` (e.g. SF_FORMAT_FLAC |
// SF_FORMAT_PCM_16). False when libsndfile refuses.
inline bool write(const std::string& path, int format, int rate, int channels, const std::vector<float>& samples) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    // Float input past full scale is kept as it is where the format can hold it.
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const sf_count_t frames = sf_count_t(samples.size() / size_t(channels));
    const bool ok = sf_writef_float(f, samples.data(), frames) == frames;
    return sf_close(f) == 0 && ok;
}

// Decodes `path` whole. False when libsndfile cannot open it.
inline bool read(const std::string& path, Decoded& out) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return false;
    out = Decoded();
    out.rate = info.samplerate;
    out.channels = info.channels;
    out.format = info.format;
    std::vector<float> chunk(4096 * size_t(info.channels));
    sf_count_t got;
    while ((got = sf_readf_float(f, chunk.data(), 4096)) > 0)
        out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    sf_close(f);
    return true;
}

// Channel 0 of interleaved samples.
inline std::vector<float> first_channel(const std::vector<float>& samples, int channels) {
    std::vector<float> out;
    for (size_t i = 0; i < samples.size(); i += size_t(channels)) out.push_back(samples[i]);
    return out;
}

// Frequency of the tone in `mono`, from the rising crossings of a band around
// zero (half the RMS level), so that noise at the crossings counts no extra cycle
// and a few spikes do not move the band.
inline double frequency(const std::vector<float>& mono, int rate) {
    double energy = 0;
    for (float v : mono) energy += double(v) * v;
    const float band = mono.empty() ? 0.0f : float(std::sqrt(energy / double(mono.size())) / 2);
    bool low = false;
    long first = -1, last = -1, cycles = 0;
    for (size_t i = 0; i < mono.size(); ++i) {
        if (mono[i] < -band) low = true;
        if (low && mono[i] > band) {
            low = false;
            if (first < 0) first = long(i);
            else ++cycles;
            last = long(i);
        }
    }
    return cycles > 0 ? double(cycles) * rate / double(last - first) : 0.0;
}

// The largest sample magnitude.
inline float peak(const std::vector<float>& samples) {
    float p = 0;
    for (float v : samples) p = std::max(p, std::fabs(v));
    return p;
}

}  // namespace audio_files
