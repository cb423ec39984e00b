// Sample sets on disk and sound checks for the window's tests.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio/sound.h"
#include "support/playback_sound.h"
#include "support/fixtures.h"

namespace gui {

using fixtures::Bytes;

// A mono 16-bit PCM WAV holding a sine tone.
inline Bytes WavTone(double seconds, double freq, int rate = 22050) {
    const uint32_t frames = uint32_t(seconds * rate);
    Bytes b;
    auto text = [&b](const char* s) { b.insert(b.end(), s, s + 4); };
    auto u32 = [&b](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&b](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    text("RIFF"); u32(36 + frames * 2); text("WAVE");
    text("fmt "); u32(16); u16(1); u16(1); u32(uint32_t(rate)); u32(uint32_t(rate) * 2); u16(2); u16(16);
    text("data"); u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        u16(uint16_t(int16_t(8000 * std::sin(2 * M_PI * freq * i / rate))));
    return b;
}

// A voice of the built-in Deutsch language (110 samples) whose sentences use
// samples 1, 2 and 40: slot 0 says 1 2, slot 4 says 40, slot 56 says 2 2.
inline fixtures::Voice GermanVoice() {
    fixtures::Voice v = fixtures::Voice::German(110);
    v.sentences.resize(57);
    v.sentences[0] = {0, 1};
    v.sentences[4] = {39};
    v.sentences[56] = {1, 1};
    return v;
}

// The work folder `folder` under `dir` holding the voice's header image and
// sample files 1..n as short distinct tones (those in `missing` left out).
// Returns the sample base path.
inline std::string MakeSampleSet(const fixtures::TempDir& dir, const fixtures::Voice& voice,
                                 const std::string& folder = "German",
                                 const std::vector<int>& missing = {}, double seconds = 0.02) {
    const std::string work = dir / folder;
    std::filesystem::create_directories(work);
    const std::string base = work + "/sample";
    fixtures::write_file(base + "_000.bin", voice.image());
    for (size_t n = 1; n <= voice.samples.size(); ++n) {
        if (std::find(missing.begin(), missing.end(), int(n)) != missing.end()) continue;
        char name[16];
        std::snprintf(name, sizeof name, "_%03zu.wav", n);
        fixtures::write_file(base + name, WavTone(seconds, 200.0 + 20.0 * double(n)));
    }
    return base;
}

inline std::string SampleFile(const std::string& base, int n) {
    char name[16];
    std::snprintf(name, sizeof name, "_%03d.wav", n);
    return base + name;
}

// SDL's disk driver writes the output stream (S16 mono at Sound::kRate) to the
// file named by SDL_DISKAUDIOFILE; it starts the file afresh whenever the device opens.
class DiskAudio {
public:
    // The device stays open between plays: closing it makes the next play open it
    // again, on this file.
    explicit DiskAudio(const fixtures::TempDir& dir) : m_path(dir / "audio.raw") {
        Sound::Shutdown();
        setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
    }
    ~DiskAudio() { Sound::Shutdown(); }

    std::vector<int16_t> Output() const {
        const Bytes b = fixtures::read_file(m_path);
        std::vector<int16_t> pcm(b.size() / 2);
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(b[2 * i] | (b[2 * i + 1] << 8));
        return pcm;
    }
    // Whether the output holds `pcm` sample for sample.
    bool Holds(const std::vector<int16_t>& pcm) const {
        const std::vector<int16_t> out = Output();
        return !pcm.empty() && std::search(out.begin(), out.end(), pcm.begin(), pcm.end()) != out.end();
    }
    // Whether the output comes to hold `pcm`. The driver writes a buffer after the
    // queue has handed it over, on its own thread: a sound that has ended, even a
    // synchronous one, can reach the file a little later on a busy machine.
    bool Heard(const std::vector<int16_t>& pcm, int timeoutMs = 10000) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!Holds(pcm)) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

private:
    std::string m_path;
};

// What Sound makes of a sample file: the samples the output stream must hold.
inline std::vector<int16_t> Decoded(const std::string& path) {
    Sound s;
    const Result loaded = playback_sound::load(path, s);
    EXPECT_TRUE(loaded) << path << ": " << loaded.message();
    return s.Samples();
}

inline std::vector<int16_t> Joined(std::vector<int16_t> a, const std::vector<int16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace gui
