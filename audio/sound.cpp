#include "audio/sound.h"

#include <SDL.h>
#include <soxr.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/sdl_audio.h"
#include "base/byte_source.h"
#include "base/regular_file.h"
#include "base/riff_chunks.h"
#include "base/sample_rates.h"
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
// SDL's conversion counts bytes in an int.
constexpr uint64_t kMaxConvertBytes = INT_MAX;
constexpr size_t kChunkHeaderSize = RiffChunks::kChunkHeaderSize;

// The one output device. Sound is used from the GUI thread only, so no locking.
bool g_inited = false;  // the output holds a reference on SDL's audio subsystem
SDL_AudioDeviceID g_dev = 0;
SDL_AudioSpec g_have{};
Uint64 g_endMs = 0;  // when the current play is expected to be fully audible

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

void Put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[off + size_t(i)] = uint8_t(v >> (8 * i));
}

constexpr uint16_t kMsAdpcmTag = 0x02, kImaAdpcmTag = 0x11, kALawTag = 0x06, kMuLawTag = 0x07;
constexpr size_t kFmtTag = 0, kFmtChannels = 2, kFmtRate = 4, kFmtBlockAlign = 12, kFmtBits = 14;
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

// A stretch of a file, read through stdio: its buffer serves the many small reads
// of a walk over the chunks.
class StreamStretch : public ByteSource {
public:
    StreamStretch(FILE* fp, uint64_t base, uint64_t size) : m_fp(fp), m_base(base), m_size(size) {}
    ~StreamStretch() override { std::fclose(m_fp); }
    StreamStretch(const StreamStretch&) = delete;
    StreamStretch& operator=(const StreamStretch&) = delete;
    uint64_t size() const override { return m_size; }
    bool read_at(uint64_t off, void* dst, size_t n) const override {
        if (off > m_size || n > m_size - off) return false;
        if (n == 0) return true;
        if (m_base + off > uint64_t(INT64_MAX) || ::fseeko(m_fp, off_t(m_base + off), SEEK_SET) != 0) return false;
        return std::fread(dst, 1, n, m_fp) == n;
    }
private:
    FILE* m_fp;
    uint64_t m_base, m_size;
};

Error Malformed(std::string why) { return Error(Failure::Malformed, {}, std::move(why)); }
Error CannotRead() { return Error(Failure::CannotRead, {}, tr("cannot read the file")); }

// A chunk SDL reads, where the file holds it.
struct Part {
    RiffChunk chunk;
    bool found = false;
};

// The chunks SDL reads (fmt, fact, data), found the way SDL looks for them. A
// length that reaches past the end is cut to the end, and nothing follows it.
// SDL allocates a chunk's claimed length before reading it: cut, it allocates
// only what the file holds.
Result FindChunks(RiffChunks& walk, Part& fmt, Part& fact, Part& data) {
    RiffChunk c;
    for (int n = 0; n < kMaxChunks; ++n) {
        if (!walk.next(c)) return walk.failed() ? Result(CannotRead()) : Result();
        Part* part = c.is("fmt ") ? &fmt : c.is("fact") ? &fact : c.is("data") ? &data : nullptr;
        if (part && !part->found) *part = Part{c, true};
        if ((fmt.found && data.found) || c.last) return Result();
    }
    if (fmt.found && data.found) return Result();
    return Malformed(trf("more than %d chunks before the sound data", kMaxChunks));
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

Error TooLong() {
    return Error(Failure::Refused, {},
                 trf("sound is too long to play (more than %d s)", Sound::kMaxSeconds));
}
Error TooLarge() { return Error(Failure::Refused, {}, tr("sound is too large to play")); }

// Reads the WAV from `in` into `out` as SDL is to see it: the RIFF header and the
// fmt, fact and data chunks, in file order, nothing else. Before the sound data are
// read, their length is checked against what may be played.
Result ReadPlayable(const ByteSource& in, std::vector<uint8_t>& out) {
    if (in.size() == 0) return Malformed(tr("empty file"));
    RiffChunks walk(in);
    if (!walk.is_wave()) return Malformed(tr("not a WAV file"));
    Part fmt, fact, data;
    if (Result r = FindChunks(walk, fmt, fact, data); !r) return r;
    fmt.chunk.length = std::min(fmt.chunk.length, kMaxFmtBytes);
    fact.chunk.length = std::min(fact.chunk.length, kMaxFactBytes);
    std::vector<uint8_t> fmtBody(fmt.found ? fmt.chunk.length : 0);
    if (!fmtBody.empty() && !in.read_at(fmt.chunk.body, fmtBody.data(), fmtBody.size())) return CannotRead();
    if (data.found) {
        // What SDL would refuse anyway is refused before the data are read.
        if (!fmt.found) return Malformed(tr("no fmt chunk"));
        if (fmt.chunk.at > data.chunk.at) return Malformed(tr("fmt chunk after the data chunk"));
        // The fields fill the first 16 bytes: a shorter chunk cannot give them all.
        const MemorySource f(fmtBody.data(), fmtBody.size());
        uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
        uint32_t rate = 0;
        if (!f.u16(kFmtTag, tag) || !f.u16(kFmtChannels, channels) || !f.u32(kFmtRate, rate) ||
            !f.u16(kFmtBlockAlign, blockAlign) || !f.u16(kFmtBits, bits))
            return Malformed(tr("fmt chunk too short"));
        if (rate < uint32_t(kMinSampleRate) || rate > uint32_t(kMaxSampleRate))
            return Malformed(trf("unsupported sample rate %d Hz", rate));
        // SDL 2.26 decodes a cut IMA ADPCM block wrongly unless it ends on a whole
        // group of 4 bytes a channel: drop the last few bytes of such a block.
        uint32_t& dataLength = data.chunk.length;
        if (data.chunk.body + dataLength == in.size() && tag == kImaAdpcmTag && channels > 0 && blockAlign > 0) {
            const uint32_t header = 4u * channels, group = 4u * channels;
            const uint32_t trailing = dataLength % blockAlign;
            if (trailing > header) dataLength -= (trailing - header) % group;
        }
        uint64_t frames = 0, decodedBytes = 0;
        Predict(tag, channels, blockAlign, bits, dataLength, frames, decodedBytes);
        if (frames > uint64_t(Sound::kMaxSeconds) * rate + rate * kSlackMs / 1000) return TooLong();
        if (decodedBytes > kMaxDecodedBytes) return TooLarge();
    }

    Part* parts[] = {&fmt, &fact, &data};
    std::sort(std::begin(parts), std::end(parts),
              [](const Part* a, const Part* b) { return a->chunk.at < b->chunk.at; });
    out.assign({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    for (const Part* p : parts) {
        if (!p->found) continue;
        const RiffChunk& c = p->chunk;
        const size_t at = out.size();
        out.insert(out.end(), c.id, c.id + 4);
        // Word aligned, as SDL expects; the last chunk needs no pad byte.
        const bool pad = (c.length & 1) && p != parts[2];
        out.resize(at + kChunkHeaderSize + c.length + (pad ? 1 : 0), 0);
        Put32(out, at + 4, c.length);
        if (p == &fmt) {
            std::copy(fmtBody.begin(), fmtBody.end(), out.begin() + long(at + kChunkHeaderSize));
        } else if (c.length && !in.read_at(c.body, out.data() + at + kChunkHeaderSize, c.length)) {
            return CannotRead();
        }
    }
    Put32(out, 4, uint32_t(out.size() - kChunkHeaderSize));
    return Result();
}

// Resamplers to kRate, one for each rate met, kept for the run of the program: a
// sentence loads many samples of one rate, and setting up the very-high-quality
// filter costs more time and memory than using it.
class Resamplers {
public:
    ~Resamplers() {
        for (auto& [rate, r] : m_byRate) soxr_delete(r);
    }
    soxr_t For(int rate, std::string& error) {
        auto it = m_byRate.find(rate);
        if (it != m_byRate.end()) {
            soxr_clear(it->second);
            return it->second;
        }
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
        soxr_error_t e = nullptr;
        soxr_t r = soxr_create(double(rate), double(Sound::kRate), 1, &e, &io, &quality, nullptr);
        if (!r) {
            error = e ? e : tr("cannot resample");
            return nullptr;
        }
        return m_byRate[rate] = r;
    }

private:
    std::map<int, soxr_t> m_byRate;
};

// Float mono at `rate` to S16 at kRate, through soxr (very high quality).
Result ToOutputRate(const std::vector<float>& mono, int rate, std::vector<int16_t>& pcm) {
    static Resamplers resamplers;
    std::vector<float> out;
    if (rate == Sound::kRate) {
        out = mono;
    } else {
        const uint64_t room = uint64_t(std::ceil(double(mono.size()) * Sound::kRate / rate)) + 1;
        if (room * sizeof(float) > kMaxConvertBytes) return TooLong();
        out.resize(size_t(room));
        std::string why;
        soxr_t r = resamplers.For(rate, why);
        if (!r) return Malformed(trf("cannot resample: %s", why));
        size_t taken = 0, done = 0, used = 0, more = 0;
        soxr_error_t e = nullptr;
        while (!e && taken < mono.size() && done < out.size()) {
            e = soxr_process(r, mono.data() + taken, mono.size() - taken, &used, out.data() + done,
                             out.size() - done, &more);
            taken += used;
            done += more;
        }
        // The input's end: what the filter still holds comes out.
        while (!e && done < out.size()) {
            e = soxr_process(r, nullptr, 0, nullptr, out.data() + done, out.size() - done, &more);
            if (more == 0) break;
            done += more;
        }
        if (e) return Malformed(trf("cannot resample: %s", e));
        out.resize(done);
    }
    pcm.resize(out.size());
    for (size_t i = 0; i < out.size(); ++i)
        pcm[i] = int16_t(std::clamp(std::lround(double(out[i]) * 32768.0), -32768L, 32767L));
    return Result();
}

// Decodes the WAV in `in` and converts it to S16 mono at kRate.
Result Decode(const ByteSource& in, std::vector<int16_t>& pcm) {
    std::vector<uint8_t> bytes;
    if (Result r = ReadPlayable(in, bytes); !r) return r;
    if (bytes.size() > kMaxConvertBytes) return TooLarge();
    sdl_audio::set_hints();  // the WAVE hints must be in place before loading

    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &buf, &len))
        return Malformed(SDL_GetError());
    bytes = std::vector<uint8_t>();
    if (spec.freq < kMinSampleRate || spec.freq > kMaxSampleRate) {
        SDL_FreeWAV(buf);
        return Malformed(trf("unsupported sample rate %d Hz", spec.freq));
    }
    // At load time SDL decodes and mixes down to float mono at the file's rate; soxr
    // then resamples to kRate at its very high quality, so that the preview has no
    // images SDL's resampler leaves, and sounds as the device will play the sample.
    Result result;
    SDL_AudioCVT cvt;
    const int rc = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, spec.freq);
    std::vector<float> mono;
    if (rc < 0) {
        result = Malformed(SDL_GetError());
    } else if (uint64_t(len) * uint64_t(std::max(cvt.len_mult, 1)) > kMaxConvertBytes) {
        result = TooLong();
    } else if (len > 0) {
        std::vector<Uint8> work(size_t(len) * size_t(std::max(cvt.len_mult, 1)));
        std::memcpy(work.data(), buf, len);
        SDL_FreeWAV(buf);  // not needed during the conversion
        buf = nullptr;
        size_t bytesOut = len;
        if (rc > 0) {
            cvt.buf = work.data();
            cvt.len = int(len);
            if (SDL_ConvertAudio(&cvt) != 0) result = Malformed(SDL_GetError());
            bytesOut = size_t(cvt.len_cvt);
        }
        if (result) {
            mono.resize(bytesOut / sizeof(float));
            if (!mono.empty()) std::memcpy(mono.data(), work.data(), mono.size() * sizeof(float));
        }
    }
    if (result && !mono.empty()) result = ToOutputRate(mono, spec.freq, pcm);
    SDL_FreeWAV(buf);
    // The length checked before reading is exact for well-formed files; this holds
    // the rest to it.
    if (pcm.size() > kMaxFrames + Sound::kRate * kSlackMs / 1000) {
        pcm = std::vector<int16_t>();
        result = TooLong();
    }
    if (pcm.empty() && result.ok()) result = Malformed(tr("WAV file holds no samples"));
    if (!result) pcm = std::vector<int16_t>();
    return result;
}

}  // namespace

Result Sound::Create(const std::string& path) { return Create(path, 0, UINT64_MAX); }

Result Sound::Create(const std::string& path, uint64_t offset, uint64_t length) {
    m_pcm.clear();
    // Only a regular file: opening a FIFO would wait, and the window with it, until
    // something wrote to it; a device would be read without end.
    Expected<RegularFile> file = RegularFile::Open(path.c_str(), tr("cannot open the file").c_str());
    if (!file) return file.error();
    const uint64_t size = file->size();
    if (offset > size) return CannotRead();
    FILE* fp = ::fdopen(file->fd(), "rb");
    if (!fp) return Error::FromErrno(Failure::CannotOpen, {}, tr("cannot open the file"));
    file->Release();  // the stream owns it now
    const StreamStretch in(fp, offset, std::min(length, size - offset));
    return Decode(in, m_pcm);
}

Result Sound::Create(const void* data, size_t size) {
    m_pcm.clear();
    return Decode(MemorySource(data, size), m_pcm);
}

void Sound::Append(const Sound& other, size_t maxFrames) {
    if (m_pcm.size() >= maxFrames) return;
    const size_t take = std::min(other.m_pcm.size(), maxFrames - m_pcm.size());
    m_pcm.insert(m_pcm.end(), other.m_pcm.begin(), other.m_pcm.begin() + std::ptrdiff_t(take));
}

Result Sound::Play(unsigned flags) const {
    if (!IsOk()) return Error(Failure::Refused, {}, tr("no sound to play"));
    Stop();  // a new play replaces the old one at once
    const uint64_t bytes = uint64_t(m_pcm.size()) * sizeof(int16_t);
    if (bytes > UINT32_MAX) return Error(Failure::Refused, {}, tr("sound is too long to play"));
    if (Result r = OpenDevice(); !r) return r;
    if (SDL_QueueAudio(g_dev, m_pcm.data(), Uint32(bytes)) != 0) {
        const Error e = NoDevice(tr("cannot queue the sound"));
        Silence();
        return e;
    }
    SDL_PauseAudioDevice(g_dev, 0);
    const Uint64 start = SDL_GetTicks64();
    const Uint64 soundMs = Uint64(m_pcm.size()) * 1000u / kRate;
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

void Sound::Shutdown() {
    CloseDevice();
    if (g_inited) {
        sdl_audio::release();
        g_inited = false;
    }
}
