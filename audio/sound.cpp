#include "audio/sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "audio/sdl_audio.h"
#include "base/translate.h"

namespace {

// Device buffer: 10 ms at 48 kHz. A new sound starts at the device's next buffer,
// so this bounds how long a click waits to be heard. A whole number of
// milliseconds: devices that pace themselves by a millisecond timer (SDL's disk
// driver among them) would otherwise play each buffer a fraction short.
constexpr Uint16 kDeviceFrames = 480;
// A sync play waits this long after the queue empties, or the end of the sound is
// not heard when the device is closed next.
constexpr Uint32 kTailMs = 43;
// A sync play gives up this long after the sound should have ended (a device that
// stopped consuming must not hang the window).
constexpr Uint64 kSyncGraceMs = 2000;

// The one output device. Sound is used from the GUI thread only, so no locking.
bool g_inited = false;  // the output holds a reference on SDL's audio subsystem
SDL_AudioDeviceID g_dev = 0;
SDL_AudioSpec g_have{};
Uint64 g_endMs = 0;  // when the current play is expected to be fully audible
// What the last play queued: its first frame in its sound, and how many of its frames
// were queued (once it is stopped: how many the device took).
size_t g_playFrom = 0;
size_t g_playFrames = 0;

Error NoDevice(const std::string& what) { return Error(Failure::NoDevice, {}, what + ": " + SDL_GetError()); }

Result EnsureInit() {
    if (g_inited) return Result();
    Result r = sdl_audio::acquire(tr("no audio output").c_str());
    g_inited = r.ok();
    return r;
}

// The device stays open from the first play to Shutdown: closing it joins SDL's
// audio thread (tens of milliseconds), which a click over a playing sound would wait
// for. Between plays it is paused with an empty queue.
Result OpenDevice() {
    if (g_dev) return Result();
    if (Result r = EnsureInit(); !r) return r;
    SDL_AudioSpec want{};
    want.freq = Sound::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kDeviceFrames;
    want.callback = nullptr;  // queue mode: SDL_QueueAudio
    // No allowed changes: SDL converts to the hardware's format itself.
    g_dev = SDL_OpenAudioDevice(nullptr, 0, &want, &g_have, 0);
    if (!g_dev) return NoDevice(tr("cannot open the audio device"));
    return Result();
}

// Silence at once: the audio thread fills its next buffer with silence, and nothing
// of the old sound stays queued behind a new one.
void Silence() {
    if (!g_dev) return;
    g_playFrames -= std::min<size_t>(g_playFrames, SDL_GetQueuedAudioSize(g_dev) / sizeof(int16_t));
    SDL_PauseAudioDevice(g_dev, 1);
    SDL_ClearQueuedAudio(g_dev);
    g_endMs = 0;
}

void CloseDevice() {
    if (!g_dev) return;
    Silence();
    SDL_CloseAudioDevice(g_dev);  // joins SDL's audio thread
    g_dev = 0;
}

Error TooLong() {
    return Error(Failure::Refused, {}, trf("sound is too long to play (more than %d s)", Sound::kMaxSeconds));
}

// Room over the limit: the resampler's rounding.
constexpr size_t kSlackFrames = size_t(Sound::kRate) / 100;
constexpr size_t kMaxFrames = size_t(Sound::kMaxSeconds) * Sound::kRate + kSlackFrames;

}  // namespace

Result Sound::Create(const float* frames, size_t count) {
    m_pcm.clear();
    if (count == 0) return Error(Failure::Refused, {}, tr("no sound to play"));
    if (count > kMaxFrames) return TooLong();
    m_pcm.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_pcm[i] = int16_t(std::lrint(std::clamp(frames[i] * 32768.0f, -32768.0f, 32767.0f)));
    return Result();
}

void Sound::Append(const Sound& other, size_t maxFrames) {
    if (m_pcm.size() >= maxFrames) return;
    const size_t take = std::min(other.m_pcm.size(), maxFrames - m_pcm.size());
    m_pcm.insert(m_pcm.end(), other.m_pcm.begin(), other.m_pcm.begin() + std::ptrdiff_t(take));
}

Result Sound::Play(unsigned flags) const { return PlayRange(0, m_pcm.size(), flags); }

Result Sound::PlayRange(size_t from, size_t to, unsigned flags) const {
    to = std::min(to, m_pcm.size());
    if (!IsOk() || from >= to) return Error(Failure::Refused, {}, tr("no sound to play"));
    Stop();  // a new play replaces the old one at once
    const size_t frames = to - from;
    const uint64_t bytes = uint64_t(frames) * sizeof(int16_t);
    if (bytes > UINT32_MAX) return Error(Failure::Refused, {}, tr("sound is too long to play"));
    if (Result r = OpenDevice(); !r) return r;
    if (SDL_QueueAudio(g_dev, m_pcm.data() + from, Uint32(bytes)) != 0) {
        const Error e = NoDevice(tr("cannot queue the sound"));
        Silence();
        return e;
    }
    g_playFrom = from;
    g_playFrames = frames;
    SDL_PauseAudioDevice(g_dev, 0);
    const Uint64 start = SDL_GetTicks64();
    const Uint64 soundMs = Uint64(frames) * 1000u / kRate;
    g_endMs = start + soundMs + kTailMs;
    if (flags & ASYNC) return Result();

    // Wait until SDL has handed everything to the device, then until the device has
    // played its last buffers.
    const Uint64 deadline = g_endMs + kSyncGraceMs;
    for (;;) {
        const Uint32 left = SDL_GetQueuedAudioSize(g_dev);
        if (left == 0 || SDL_GetTicks64() > deadline) break;
        SDL_Delay(std::min<Uint32>(10, 1 + left * 1000u / (kRate * sizeof(int16_t))));
    }
    // The device took the last buffer when the queue emptied and plays it now: wait
    // for that buffer too, then the tail.
    SDL_Delay(kTailMs + (g_have.freq ? Uint32(g_have.samples) * 1000u / Uint32(g_have.freq) : 0));
    Silence();
    return Result();
}

void Sound::Stop() { Silence(); }

bool Sound::IsPlaying() {
    if (!g_dev || g_endMs == 0) return false;
    if (SDL_GetQueuedAudioSize(g_dev) > 0 || SDL_GetTicks64() < g_endMs) return true;
    Silence();  // an async play is over: the device rests paused
    return false;
}

size_t Sound::PendingFrames() { return g_dev ? SDL_GetQueuedAudioSize(g_dev) / sizeof(int16_t) : 0; }

size_t Sound::Position() { return g_playFrom + (g_playFrames - std::min(g_playFrames, PendingFrames())); }

void Sound::Shutdown() {
    CloseDevice();
    if (g_inited) {
        sdl_audio::release();
        g_inited = false;
    }
}
