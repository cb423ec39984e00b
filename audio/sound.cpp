#include "audio/sound.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Rates a real recording can have; a corrupt header claiming 1 Hz would make the
// conversion to kRate ask for gigabytes.
constexpr int kMinRate = 4000;
constexpr int kMaxRate = 192000;
// Device buffer: ~21 ms at 48 kHz. Closing the device takes about three of them
// (the audio thread's last wait, then SDL lets two buffers drain).
constexpr Uint16 kDeviceFrames = 1024;
// A sync play waits this many device buffers after the queue empties, or the end
// of the sound is not heard.
constexpr Uint32 kTailBuffers = 2;
// A sync play gives up this long after the sound should have ended (a device that
// stopped consuming must not hang the window).
constexpr Uint64 kSyncGraceMs = 2000;
// SDL's conversion counts bytes in an int.
constexpr uint64_t kMaxConvertBytes = INT_MAX;
constexpr size_t kRiffHeaderSize = 12;
constexpr size_t kChunkHeaderSize = 8;

// The one output device. Sound is used from the GUI thread only, so no locking.
bool g_inited = false;
SDL_AudioDeviceID g_dev = 0;
SDL_AudioSpec g_have{};
Uint64 g_endMs = 0;  // when the current play is expected to be fully audible
std::string g_deviceError;

void SetHints() {
    // Override: SDL must never take SIGINT/SIGTERM from the application.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    // Defaults only: an environment variable of the same name still wins.
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tembrix");
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "ignorezero");  // exact ADPCM length, survive fact=0
    // SDL's default drops a whole incomplete ADPCM block, which is how many encoders
    // end a file: the end of the word would be lost.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropframe");
}

bool EnsureInit() {
    if (g_inited) return true;
    SetHints();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        g_deviceError = std::string("no audio output: ") + SDL_GetError();
        return false;
    }
    g_inited = true;
    return true;
}

Uint32 BufferMs() { return g_have.freq ? Uint32(g_have.samples) * 1000u / Uint32(g_have.freq) : 0; }

bool OpenDevice() {
    if (!EnsureInit()) return false;
    SDL_AudioSpec want{};
    want.freq = Sound::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kDeviceFrames;
    want.callback = nullptr;  // queue mode: SDL_QueueAudio
    // No allowed changes: SDL converts to the hardware's format itself.
    g_dev = SDL_OpenAudioDevice(nullptr, 0, &want, &g_have, 0);
    if (!g_dev) g_deviceError = std::string("cannot open the audio device: ") + SDL_GetError();
    return g_dev != 0;
}

void CloseDevice() {
    if (!g_dev) return;
    SDL_ClearQueuedAudio(g_dev);
    SDL_CloseAudioDevice(g_dev);  // nothing more is fed; joins SDL's audio thread
    g_dev = 0;
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t off) {
    return uint32_t(b[off]) | (uint32_t(b[off + 1]) << 8) | (uint32_t(b[off + 2]) << 16) |
           (uint32_t(b[off + 3]) << 24);
}

void Put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[off + i] = uint8_t(v >> (8 * i));
}

constexpr uint16_t kImaAdpcmTag = 0x11;
constexpr size_t kFmtTag = 0, kFmtChannels = 2, kFmtBlockAlign = 12, kFmtMinSize = 16;

// SDL allocates a chunk's claimed length before reading it: a 1 KB file claiming a
// 4 GB data chunk would reserve 4 GB. Cut every length down to the bytes that are
// there, so SDL reads and allocates only what the file holds.
void ClampChunkSizes(std::vector<uint8_t>& b) {
    const size_t size = b.size();
    if (Get32(b, 4) > size - kChunkHeaderSize) Put32(b, 4, uint32_t(size - kChunkHeaderSize));
    uint16_t tag = 0, channels = 0, blockAlign = 0;
    size_t off = kRiffHeaderSize;
    while (size - off >= kChunkHeaderSize) {
        const size_t room = size - off - kChunkHeaderSize;
        uint32_t len = Get32(b, off + 4);
        const bool isData = std::memcmp(&b[off], "data", 4) == 0;
        if (std::memcmp(&b[off], "fmt ", 4) == 0 && len >= kFmtMinSize && room >= kFmtMinSize) {
            const uint8_t* fmt = &b[off + kChunkHeaderSize];
            tag = uint16_t(fmt[kFmtTag] | (fmt[kFmtTag + 1] << 8));
            channels = uint16_t(fmt[kFmtChannels] | (fmt[kFmtChannels + 1] << 8));
            blockAlign = uint16_t(fmt[kFmtBlockAlign] | (fmt[kFmtBlockAlign + 1] << 8));
        }
        if (len < room) {
            off += kChunkHeaderSize + len + (len & 1);  // chunks are word aligned
            if (off > size) break;
            continue;
        }
        len = uint32_t(room);
        // SDL 2.26 decodes a cut IMA ADPCM block wrongly unless it ends on a whole
        // group of 4 bytes a channel: drop the last few bytes of such a block.
        if (isData && tag == kImaAdpcmTag && channels > 0 && blockAlign > 0) {
            const size_t header = 4u * channels, group = 4u * channels;
            const size_t trailing = len % blockAlign;
            if (trailing > header) len -= uint32_t((trailing - header) % group);
        }
        Put32(b, off + 4, len);
        // Nothing follows a chunk that reaches the end of the file: the RIFF chunk
        // (counted from byte 8) ends with it.
        const size_t end = off + kChunkHeaderSize + len;
        Put32(b, 4, uint32_t(end - kChunkHeaderSize));
        break;
    }
}

bool IsRiffWave(const std::vector<uint8_t>& b) {
    return b.size() >= kRiffHeaderSize && std::memcmp(b.data(), "RIFF", 4) == 0 &&
           std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

}  // namespace

bool Sound::Create(const std::string& path) {
    m_pcm.clear();
    m_error.clear();
    // Only a regular file: opening a FIFO would wait, and the window with it, until
    // something wrote to it; a device would be read without end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_error = "cannot open the file";
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        m_error = "not a regular file";
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    FILE* fp = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? ::fdopen(fd, "rb") : nullptr;
    SDL_RWops* rw = fp ? SDL_RWFromFP(fp, SDL_TRUE) : nullptr;
    if (!rw) {
        if (fp)
            std::fclose(fp);
        else
            ::close(fd);
        m_error = "cannot open the file";
        return false;
    }
    const Sint64 size = SDL_RWsize(rw);
    if (size < 0 || uint64_t(size) > kMaxConvertBytes) {
        SDL_RWclose(rw);
        m_error = size < 0 ? "cannot read the file" : "the file is too large to play";
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    const size_t got = bytes.empty() ? 0 : SDL_RWread(rw, bytes.data(), 1, bytes.size());
    SDL_RWclose(rw);
    bytes.resize(got);
    return Load(std::move(bytes));
}

bool Sound::Create(const void* data, size_t size) {
    m_pcm.clear();
    m_error.clear();
    if (uint64_t(size) > kMaxConvertBytes) {
        m_error = "sound is too large to play";
        return false;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    return Load(std::vector<uint8_t>(p, p + (p ? size : 0)));
}

bool Sound::Load(std::vector<uint8_t> bytes) {
    if (bytes.empty()) {
        m_error = "empty file";
        return false;
    }
    if (!IsRiffWave(bytes)) {
        m_error = "not a WAV file";
        return false;
    }
    ClampChunkSizes(bytes);
    SetHints();  // the WAVE hints must be in place before loading

    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &buf, &len)) {
        m_error = SDL_GetError();
        return false;
    }
    bytes = std::vector<uint8_t>();
    if (spec.freq < kMinRate || spec.freq > kMaxRate) {
        m_error = "unsupported sample rate " + std::to_string(spec.freq) + " Hz";
        SDL_FreeWAV(buf);
        return false;
    }
    // One conversion at load time to S16 mono kRate. (Not SDL_AudioStream: in SDL
    // 2.26 its flush drops the resampler's last ~512 input frames.)
    SDL_AudioCVT cvt;
    const int rc = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, kRate);
    if (rc < 0) {
        m_error = SDL_GetError();
    } else if (rc == 0) {
        m_pcm.resize(len / sizeof(int16_t));
        if (!m_pcm.empty()) std::memcpy(m_pcm.data(), buf, m_pcm.size() * sizeof(int16_t));
    } else if (uint64_t(len) * uint64_t(cvt.len_mult) > kMaxConvertBytes) {
        m_error = "sound is too long to play";
    } else if (len > 0) {
        std::vector<Uint8> work(size_t(len) * size_t(cvt.len_mult));
        std::memcpy(work.data(), buf, len);
        cvt.buf = work.data();
        cvt.len = int(len);
        if (SDL_ConvertAudio(&cvt) == 0) {
            m_pcm.resize(size_t(cvt.len_cvt) / sizeof(int16_t));
            if (!m_pcm.empty()) std::memcpy(m_pcm.data(), work.data(), m_pcm.size() * sizeof(int16_t));
        } else {
            m_error = SDL_GetError();
        }
    }
    SDL_FreeWAV(buf);
    if (m_pcm.empty() && m_error.empty()) m_error = "WAV file holds no samples";
    return IsOk();
}

void Sound::Append(const Sound& other, size_t maxFrames) {
    if (m_pcm.size() >= maxFrames) return;
    const size_t take = std::min(other.m_pcm.size(), maxFrames - m_pcm.size());
    m_pcm.insert(m_pcm.end(), other.m_pcm.begin(), other.m_pcm.begin() + std::ptrdiff_t(take));
}

bool Sound::Play(unsigned flags) const {
    if (!IsOk()) return false;
    Stop();  // a new play replaces the old one at once
    g_deviceError.clear();
    const uint64_t bytes = uint64_t(m_pcm.size()) * sizeof(int16_t);
    if (bytes > UINT32_MAX) {
        g_deviceError = "sound is too long to play";
        return false;
    }
    if (!OpenDevice()) return false;
    if (SDL_QueueAudio(g_dev, m_pcm.data(), Uint32(bytes)) != 0) {
        g_deviceError = std::string("cannot queue the sound: ") + SDL_GetError();
        CloseDevice();
        return false;
    }
    SDL_PauseAudioDevice(g_dev, 0);
    const Uint64 start = SDL_GetTicks64();
    const Uint64 soundMs = Uint64(m_pcm.size()) * 1000u / kRate;
    g_endMs = start + soundMs + kTailBuffers * BufferMs();
    if (flags & ASYNC) return true;

    // Wait until SDL has handed everything to the device, then until the device has
    // played its last buffers.
    const Uint64 deadline = g_endMs + kSyncGraceMs;
    for (;;) {
        const Uint32 left = SDL_GetQueuedAudioSize(g_dev);
        if (left == 0 || SDL_GetTicks64() > deadline) break;
        SDL_Delay(std::min<Uint32>(10, 1 + left * 1000u / (kRate * sizeof(int16_t))));
    }
    SDL_Delay(kTailBuffers * BufferMs());
    CloseDevice();
    return true;
}

void Sound::Stop() { CloseDevice(); }

bool Sound::IsPlaying() {
    if (!g_dev) return false;
    if (SDL_GetQueuedAudioSize(g_dev) > 0 || SDL_GetTicks64() < g_endMs) return true;
    CloseDevice();  // an async play is over: keep no idle stream open
    return false;
}

const std::string& Sound::DeviceError() { return g_deviceError; }

size_t Sound::PendingFrames() { return g_dev ? SDL_GetQueuedAudioSize(g_dev) / sizeof(int16_t) : 0; }

void Sound::Shutdown() {
    CloseDevice();
    if (g_inited) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);  // also drops the EVENTS reference AUDIO took
        g_inited = false;
    }
}
