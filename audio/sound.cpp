#include "audio/sound.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Rates a real recording can have; a corrupt header claiming 1 Hz would make the
// conversion to kRate ask for gigabytes.
constexpr int kMinRate = 4000;
constexpr int kMaxRate = 192000;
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

// The device stays open from the first play to Shutdown: closing it joins SDL's
// audio thread (tens of milliseconds), which a click over a playing sound would wait
// for. Between plays it is paused with an empty queue.
bool OpenDevice() {
    if (g_dev) return true;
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

// Silence at once: the audio thread fills its next buffer with silence, and nothing
// of the old sound stays queued behind a new one.
void Silence() {
    if (!g_dev) return;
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

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[off + size_t(i)] = uint8_t(v >> (8 * i));
}

constexpr uint16_t kMsAdpcmTag = 0x02, kImaAdpcmTag = 0x11, kALawTag = 0x06, kMuLawTag = 0x07;
constexpr size_t kFmtTag = 0, kFmtChannels = 2, kFmtRate = 4, kFmtBlockAlign = 12, kFmtBits = 14, kFmtMinSize = 16;
// SDL stops looking for the fmt and data chunks after this many chunks; so do we,
// so that a file of millions of empty chunks costs no more than SDL would spend.
constexpr int kMaxChunks = 10000;
// The most of a fmt chunk that means anything: the 18-byte header and a 16-bit
// count of extra bytes. Of a fact chunk only the frame count is read.
constexpr uint32_t kMaxFmtBytes = 18 + 0xFFFF;
constexpr uint32_t kMaxFactBytes = 4;
// SDL's decoded buffer: enough for a minute of 96 kHz stereo in 32 bits. Beyond it
// the conversion buffers alone would be hundreds of megabytes.
constexpr uint64_t kMaxDecodedBytes = 64ull << 20;
constexpr uint64_t kMaxFrames = uint64_t(Sound::kMaxSeconds) * Sound::kRate;
// Room over the limit: an ADPCM block's last group of nibbles, the resampler's rounding.
constexpr uint64_t kSlackMs = 10;

// Where a WAV's bytes come from: memory, or a stretch of a file.
class WavBytes {
public:
    virtual ~WavBytes() = default;
    virtual uint64_t size() const = 0;
    // Exactly `n` bytes at `off`; false when they are not all there.
    virtual bool read(uint64_t off, void* dst, size_t n) = 0;
};

class MemoryBytes : public WavBytes {
public:
    MemoryBytes(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(data ? size : 0) {}
    uint64_t size() const override { return m_size; }
    bool read(uint64_t off, void* dst, size_t n) override {
        if (off > m_size || n > m_size - off) return false;
        if (n) std::memcpy(dst, m_data + off, n);
        return true;
    }
private:
    const uint8_t* m_data;
    size_t m_size;
};

class FileBytes : public WavBytes {
public:
    FileBytes(SDL_RWops* rw, uint64_t base, uint64_t size) : m_rw(rw), m_base(base), m_size(size) {}
    ~FileBytes() override { SDL_RWclose(m_rw); }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    uint64_t size() const override { return m_size; }
    bool read(uint64_t off, void* dst, size_t n) override {
        if (off > m_size || n > m_size - off) return false;
        if (n == 0) return true;
        if (SDL_RWseek(m_rw, Sint64(m_base + off), RW_SEEK_SET) < 0) return false;
        return SDL_RWread(m_rw, dst, 1, n) == n;
    }
private:
    SDL_RWops* m_rw;
    uint64_t m_base, m_size;
};

// A chunk as the file holds it: where its 8-byte header is, and its length cut
// down to the bytes that are there.
struct Chunk {
    char id[4] = {};
    uint64_t at = 0;
    uint32_t length = 0;
    bool found = false;
};

// The chunks SDL reads (fmt, fact, data), found the way SDL looks for them. A
// length that reaches past the end is cut to the end, and nothing follows it.
// SDL allocates a chunk's claimed length before reading it: cut, it allocates
// only what the file holds.
bool FindChunks(WavBytes& in, Chunk& fmt, Chunk& fact, Chunk& data, std::string& error) {
    const uint64_t size = in.size();
    uint64_t off = kRiffHeaderSize;
    for (int n = 0; n < kMaxChunks; ++n) {
        if (off > size || size - off < kChunkHeaderSize) return true;
        uint8_t h[kChunkHeaderSize];
        if (!in.read(off, h, sizeof h)) {
            error = "cannot read the file";
            return false;
        }
        const uint64_t room = size - off - kChunkHeaderSize;
        const uint32_t claimed = Get32(h + 4);
        const bool last = claimed >= room;
        Chunk c;
        std::memcpy(c.id, h, 4);
        c.at = off;
        c.length = last ? uint32_t(room) : claimed;
        c.found = true;
        if (!fmt.found && std::memcmp(h, "fmt ", 4) == 0) fmt = c;
        else if (!fact.found && std::memcmp(h, "fact", 4) == 0) fact = c;
        else if (!data.found && std::memcmp(h, "data", 4) == 0) data = c;
        if ((fmt.found && data.found) || last) return true;
        off += kChunkHeaderSize + uint64_t(c.length) + (c.length & 1);  // chunks are word aligned
    }
    if (fmt.found && data.found) return true;
    error = "more than " + std::to_string(kMaxChunks) + " chunks before the sound data";
    return false;
}

// The most frames `dataBytes` of this format decode to at the file's rate, and the
// size of SDL's decoded buffer for them. Exact for PCM and ADPCM, a last block cut
// inside its header aside.
void Predict(uint16_t tag, uint16_t channels, uint16_t blockAlign, uint16_t bits, uint64_t dataBytes,
             uint64_t& frames, uint64_t& decodedBytes) {
    const uint64_t ch = std::max<uint16_t>(channels, 1);
    if (tag == kImaAdpcmTag || tag == kMsAdpcmTag) {
        // Per block and channel a header holding one (IMA) or two (MS) samples,
        // then two samples a byte.
        const uint64_t header = tag == kImaAdpcmTag ? 4 * ch : 7 * ch;
        const uint64_t headerFrames = tag == kImaAdpcmTag ? 1 : 2;
        if (blockAlign > header) {
            const uint64_t perBlock = (blockAlign - header) * 2 / ch + headerFrames;
            const uint64_t rest = dataBytes % blockAlign;  // a last block cut short
            frames = dataBytes / blockAlign * perBlock +
                     (rest == 0 ? 0 : rest > header ? (rest - header) * 2 / ch + headerFrames : headerFrames);
        } else {
            frames = 2 * dataBytes / ch + headerFrames;
        }
        decodedBytes = frames * ch * 2;  // decoded to 16 bits
        return;
    }
    const uint64_t bytesPerSample = std::max<uint64_t>(1, (uint64_t(bits) + 7) / 8);
    uint64_t outBytes = bytesPerSample == 3 ? 4 : bytesPerSample;  // 24 bits come out in 32
    if (tag == kALawTag || tag == kMuLawTag) outBytes = 2;
    frames = dataBytes / (ch * bytesPerSample);
    decodedBytes = frames * ch * outBytes;
}

std::string TooLong() { return "sound is too long to play (more than " + std::to_string(Sound::kMaxSeconds) + " s)"; }

// Reads the WAV from `in` into `out` as SDL is to see it: the RIFF header and the
// fmt, fact and data chunks, in file order, nothing else. Before the sound data are
// read, their length is checked against what may be played.
bool ReadPlayable(WavBytes& in, std::vector<uint8_t>& out, std::string& error) {
    uint8_t riff[kRiffHeaderSize];
    if (in.size() == 0) {
        error = "empty file";
        return false;
    }
    if (!in.read(0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    Chunk fmt, fact, data;
    if (!FindChunks(in, fmt, fact, data, error)) return false;
    fmt.length = std::min(fmt.length, kMaxFmtBytes);
    fact.length = std::min(fact.length, kMaxFactBytes);
    std::vector<uint8_t> fmtBody(fmt.found ? fmt.length : 0);
    if (!fmtBody.empty() && !in.read(fmt.at + kChunkHeaderSize, fmtBody.data(), fmtBody.size())) {
        error = "cannot read the file";
        return false;
    }
    if (data.found) {
        // What SDL would refuse anyway is refused before the data are read.
        if (!fmt.found) error = "no fmt chunk";
        else if (fmt.at > data.at) error = "fmt chunk after the data chunk";
        else if (fmtBody.size() < kFmtMinSize) error = "fmt chunk too short";
        if (!error.empty()) return false;
        const uint8_t* f = fmtBody.data();
        const uint16_t tag = Get16(f + kFmtTag), channels = Get16(f + kFmtChannels);
        const uint16_t blockAlign = Get16(f + kFmtBlockAlign), bits = Get16(f + kFmtBits);
        const uint32_t rate = Get32(f + kFmtRate);
        if (rate < uint32_t(kMinRate) || rate > uint32_t(kMaxRate)) {
            error = "unsupported sample rate " + std::to_string(rate) + " Hz";
            return false;
        }
        // SDL 2.26 decodes a cut IMA ADPCM block wrongly unless it ends on a whole
        // group of 4 bytes a channel: drop the last few bytes of such a block.
        if (data.at + kChunkHeaderSize + data.length == in.size() && tag == kImaAdpcmTag && channels > 0 &&
            blockAlign > 0) {
            const uint32_t header = 4u * channels, group = 4u * channels;
            const uint32_t trailing = data.length % blockAlign;
            if (trailing > header) data.length -= (trailing - header) % group;
        }
        uint64_t frames = 0, decodedBytes = 0;
        Predict(tag, channels, blockAlign, bits, data.length, frames, decodedBytes);
        if (frames > uint64_t(Sound::kMaxSeconds) * rate + rate * kSlackMs / 1000) {
            error = TooLong();
            return false;
        }
        if (decodedBytes > kMaxDecodedBytes) {
            error = "sound is too large to play";
            return false;
        }
    }

    Chunk* chunks[] = {&fmt, &fact, &data};
    std::sort(std::begin(chunks), std::end(chunks), [](const Chunk* a, const Chunk* b) { return a->at < b->at; });
    out.assign(riff, riff + kRiffHeaderSize);
    for (const Chunk* c : chunks) {
        if (!c->found) continue;
        const size_t at = out.size();
        out.insert(out.end(), c->id, c->id + 4);
        const bool pad = (c->length & 1) && c != chunks[2];
        out.resize(at + kChunkHeaderSize + c->length + (pad ? 1 : 0), 0);
        Put32(out, at + 4, c->length);
        if (c == &fmt) {
            std::copy(fmtBody.begin(), fmtBody.end(), out.begin() + long(at + kChunkHeaderSize));
        } else if (c->length && !in.read(c->at + kChunkHeaderSize, out.data() + at + kChunkHeaderSize, c->length)) {
            error = "cannot read the file";
            return false;
        }
    }
    Put32(out, 4, uint32_t(out.size() - kChunkHeaderSize));
    return true;
}

// Decodes the WAV in `in` and converts it to S16 mono at kRate.
bool Decode(WavBytes& in, std::vector<int16_t>& pcm, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadPlayable(in, bytes, error)) return false;
    if (bytes.size() > kMaxConvertBytes) {
        error = "sound is too large to play";
        return false;
    }
    SetHints();  // the WAVE hints must be in place before loading

    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &buf, &len)) {
        error = SDL_GetError();
        return false;
    }
    bytes = std::vector<uint8_t>();
    if (spec.freq < kMinRate || spec.freq > kMaxRate) {
        error = "unsupported sample rate " + std::to_string(spec.freq) + " Hz";
        SDL_FreeWAV(buf);
        return false;
    }
    // One conversion at load time to S16 mono kRate. (Not SDL_AudioStream: in SDL
    // 2.26 its flush drops the resampler's last ~512 input frames.)
    SDL_AudioCVT cvt;
    const int rc = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, Sound::kRate);
    if (rc < 0) {
        error = SDL_GetError();
    } else if (rc == 0) {
        pcm.resize(len / sizeof(int16_t));
        if (!pcm.empty()) std::memcpy(pcm.data(), buf, pcm.size() * sizeof(int16_t));
    } else if (uint64_t(len) * uint64_t(cvt.len_mult) > kMaxConvertBytes) {
        error = TooLong();
    } else if (len > 0) {
        std::vector<Uint8> work(size_t(len) * size_t(cvt.len_mult));
        std::memcpy(work.data(), buf, len);
        SDL_FreeWAV(buf);  // not needed during the conversion
        buf = nullptr;
        cvt.buf = work.data();
        cvt.len = int(len);
        if (SDL_ConvertAudio(&cvt) == 0) {
            pcm.resize(size_t(cvt.len_cvt) / sizeof(int16_t));
            if (!pcm.empty()) std::memcpy(pcm.data(), work.data(), pcm.size() * sizeof(int16_t));
        } else {
            error = SDL_GetError();
        }
    }
    SDL_FreeWAV(buf);
    // The length checked before reading is exact for well-formed files; this holds
    // the rest to it.
    if (pcm.size() > kMaxFrames + Sound::kRate * kSlackMs / 1000) {
        pcm = std::vector<int16_t>();
        error = TooLong();
    }
    if (pcm.empty() && error.empty()) error = "WAV file holds no samples";
    return !pcm.empty();
}

}  // namespace

bool Sound::Create(const std::string& path) { return Create(path, 0, UINT64_MAX); }

bool Sound::Create(const std::string& path, uint64_t offset, uint64_t length) {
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
    if (size < 0 || offset > uint64_t(size)) {
        SDL_RWclose(rw);
        m_error = "cannot read the file";
        return false;
    }
    FileBytes in(rw, offset, std::min(length, uint64_t(size) - offset));
    return Decode(in, m_pcm, m_error);
}

bool Sound::Create(const void* data, size_t size) {
    m_pcm.clear();
    m_error.clear();
    MemoryBytes in(data, size);
    return Decode(in, m_pcm, m_error);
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
        Silence();
        return false;
    }
    SDL_PauseAudioDevice(g_dev, 0);
    const Uint64 start = SDL_GetTicks64();
    const Uint64 soundMs = Uint64(m_pcm.size()) * 1000u / kRate;
    g_endMs = start + soundMs + kTailMs;
    if (flags & ASYNC) return true;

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
    return true;
}

void Sound::Stop() { Silence(); }

bool Sound::IsPlaying() {
    if (!g_dev || g_endMs == 0) return false;
    if (SDL_GetQueuedAudioSize(g_dev) > 0 || SDL_GetTicks64() < g_endMs) return true;
    Silence();  // an async play is over: the device rests paused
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
