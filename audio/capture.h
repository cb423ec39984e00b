// Recording from a capture device on SDL2: 48000 Hz mono float32, one take held
// in memory. SDL's audio thread fills the take; the owner (the window's timer, or
// the command line's loop) polls the state and the levels and never waits on the
// device. Use one Capture from one thread; only its callback runs elsewhere.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/expected.h"

class Capture {
public:
    static constexpr int kRate = 48000;
    static constexpr int kMaxSeconds = 60;
    static constexpr size_t kMaxFrames = size_t(kRate) * kMaxSeconds;
    // A device that delivers nothing for this long has gone (unplugged, hung).
    static constexpr uint64_t kSilentDeviceMs = 2000;

    enum class State {
        Idle,       // no take running (or halted)
        Recording,  // the take grows
        Full,       // the take reached its length (kMaxFrames or the one asked); stop it
    };

    // Since the last call to TakeLevels(): the highest magnitude and the RMS of the
    // latest device buffer (1.0 = full scale); whether any sample of the take clipped.
    struct Levels {
        float peak = 0;
        float rms = 0;
        bool clipped = false;
    };

    Capture();
    ~Capture();  // stops a running take
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // The names of the devices SDL lists, for playback or capture. Fails (NoDevice)
    // when the audio system cannot start. A driver that cannot list its devices gives none.
    static Expected<std::vector<std::string>> ListDevices(bool capture);

    // Drops the previous take, opens `device` (empty: the system's default) and
    // starts a take that ends by itself after `maxFrames` frames (at most kMaxFrames).
    // Fails (NoDevice) when the device cannot be opened.
    Result Start(const std::string& device = {}, size_t maxFrames = kMaxFrames);
    // Ends the take at once: nothing more is added, though the device stays open
    // until Stop() (closing it waits for the audio thread, up to a device buffer).
    void Halt();
    // Ends the take and closes the device; the take stays.
    void Stop();
    // Drops the take (stopping it first).
    void Discard();

    // Where a running take stands; a failure (NoDevice) when the device vanished
    // mid-take. After Full or a failure the owner calls Stop().
    Expected<State> Poll();
    bool IsRecording() const { return m_dev != 0 && !m_halted.load(); }
    Levels TakeLevels();

    size_t Frames() const { return m_frames.load(std::memory_order_acquire); }
    size_t MaxFrames() const { return m_maxFrames; }
    double Seconds() const { return double(Frames()) / kRate; }
    // Device buffers received since Start, kept or not (a halted take keeps none).
    size_t Buffers() const { return m_buffers.load(std::memory_order_acquire); }
    // A copy of the take, mono at kRate.
    std::vector<float> Samples() const;

private:
    static void Callback(void* self, uint8_t* stream, int len);
    void Receive(const float* in, size_t n);
    Result AcquireAudio();

    uint32_t m_dev = 0;  // SDL_AudioDeviceID; 0 while no take runs
    bool m_audio = false;  // this object holds a reference on SDL's audio subsystem
    std::unique_ptr<float[]> m_buffer;
    size_t m_capacity = 0;
    size_t m_maxFrames = 0;
    uint64_t m_startMs = 0;

    // Written by SDL's audio thread, read by the owner.
    std::atomic<size_t> m_frames{0};
    std::atomic<bool> m_halted{false};
    std::atomic<bool> m_full{false};
    std::atomic<bool> m_clipped{false};
    std::atomic<float> m_peak{0};
    std::atomic<float> m_rms{0};
    std::atomic<uint64_t> m_lastDataMs{0};
    std::atomic<size_t> m_buffers{0};
};
