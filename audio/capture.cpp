#include "audio/capture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/sdl_audio.h"
#include "base/translate.h"

namespace {

// ~21 ms at 48 kHz: the meter moves smoothly and Stop returns within a buffer.
constexpr Uint16 kDeviceFrames = 1024;
// A float sample this close to full scale was cut off by the converter or the device.
constexpr float kClipLevel = 0.999f;

constexpr char kNoAudioSystem[] = TR_NOOP("no audio system");

void RaiseTo(std::atomic<float>& value, float v) {
    float old = value.load(std::memory_order_relaxed);
    while (v > old && !value.compare_exchange_weak(old, v, std::memory_order_relaxed)) {
    }
}

}  // namespace

Capture::Capture() = default;

Capture::~Capture() {
    Stop();
    if (m_audio) sdl_audio::release();
}

Expected<std::vector<std::string>> Capture::ListDevices(bool capture) {
    if (Result r = sdl_audio::acquire(tr(kNoAudioSystem).c_str()); !r) return r.error();
    std::vector<std::string> names;
    const int count = SDL_GetNumAudioDevices(capture ? 1 : 0);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, capture ? 1 : 0)) names.emplace_back(name);
    sdl_audio::release();
    return names;
}

Result Capture::AcquireAudio() {
    // Held until the object goes, so that Stop never waits for the audio system to shut down.
    if (m_audio) return Result();
    Result r = sdl_audio::acquire(tr(kNoAudioSystem).c_str());
    m_audio = r.ok();
    return r;
}

Result Capture::Start(const std::string& device, size_t maxFrames) {
    Discard();
    if (Result r = AcquireAudio(); !r) return r;
    m_maxFrames = std::min(maxFrames, kMaxFrames);
    if (m_capacity < m_maxFrames) {
        // Not zero-filled: the pages are touched only as the take reaches them.
        m_buffer.reset(new float[m_maxFrames]);
        m_capacity = m_maxFrames;
    }
    m_frames.store(0);
    m_halted.store(false);
    m_full.store(m_maxFrames == 0);
    m_clipped.store(false);
    m_peak.store(0);
    m_rms.store(0);
    m_startMs = SDL_GetTicks64();
    m_lastDataMs.store(m_startMs);
    m_buffers.store(0);

    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kDeviceFrames;
    want.callback = &Capture::Callback;
    want.userdata = this;
    // No allowed changes: SDL converts from whatever the hardware gives.
    const char* name = device.empty() ? nullptr : device.c_str();
    m_dev = SDL_OpenAudioDevice(name, 1, &want, &have, 0);
    if (!m_dev) {
        const std::string why = SDL_GetError();
        if (!name && SDL_GetNumAudioDevices(1) == 0)
            return Error(Failure::NoDevice, {}, trf("no recording device found (%s)", why));
        if (name) return Error(Failure::NoDevice, {}, trf("cannot open the recording device '%s': %s", device, why));
        return Error(Failure::NoDevice, {}, trf("cannot open the recording device: %s", why));
    }
    SDL_PauseAudioDevice(m_dev, 0);
    return Result();
}

void Capture::Halt() {
    if (!m_dev || m_halted.load()) return;
    // Waits only for a callback that is running now, not for the device.
    SDL_LockAudioDevice(m_dev);
    m_halted.store(true);
    SDL_UnlockAudioDevice(m_dev);
}

void Capture::Stop() {
    if (!m_dev) return;
    m_halted.store(true);
    SDL_CloseAudioDevice(m_dev);  // joins SDL's audio thread: no callback runs after this
    m_dev = 0;
}

void Capture::Discard() {
    Stop();
    m_frames.store(0);
    m_full.store(false);
    m_clipped.store(false);
}

Expected<Capture::State> Capture::Poll() {
    if (!IsRecording()) return State::Idle;
    if (m_full.load(std::memory_order_acquire)) return State::Full;
    const bool gone = SDL_GetAudioDeviceStatus(m_dev) == SDL_AUDIO_STOPPED;
    if (gone || SDL_GetTicks64() - m_lastDataMs.load() > kSilentDeviceMs)
        return Error(Failure::NoDevice, {},
                     gone ? tr("the recording device went away during the take")
                          : tr("the recording device stopped delivering sound"));
    return State::Recording;
}

Capture::Levels Capture::TakeLevels() {
    Levels l;
    l.peak = m_peak.exchange(0);
    l.rms = m_rms.load();
    l.clipped = m_clipped.load();
    return l;
}

std::vector<float> Capture::Samples() const {
    const size_t n = Frames();
    return n ? std::vector<float>(m_buffer.get(), m_buffer.get() + n) : std::vector<float>();
}

void Capture::Callback(void* self, uint8_t* stream, int len) {
    static_cast<Capture*>(self)->Receive(reinterpret_cast<const float*>(stream), size_t(len) / sizeof(float));
}

// SDL's audio thread: copy into the take, measure, publish. Nothing here allocates or locks.
void Capture::Receive(const float* in, size_t n) {
    m_lastDataMs.store(SDL_GetTicks64());
    m_buffers.fetch_add(1, std::memory_order_acq_rel);
    if (m_full.load(std::memory_order_relaxed) || m_halted.load(std::memory_order_relaxed)) return;
    const size_t have = m_frames.load(std::memory_order_relaxed);
    const size_t take = std::min(n, m_maxFrames - have);
    std::memcpy(m_buffer.get() + have, in, take * sizeof(float));

    float peak = 0;
    double sum = 0;
    for (size_t i = 0; i < take; ++i) {
        const float a = std::fabs(in[i]);
        peak = std::max(peak, a);
        sum += double(in[i]) * in[i];
    }
    if (take) {
        RaiseTo(m_peak, peak);
        m_rms.store(float(std::sqrt(sum / double(take))));
        if (peak >= kClipLevel) m_clipped.store(true);
    }
    m_frames.store(have + take, std::memory_order_release);
    if (have + take >= m_maxFrames) m_full.store(true, std::memory_order_release);
}
