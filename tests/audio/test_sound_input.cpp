// Bad input: broken files are refused without a sound or a crash; files cut short
// play what they hold; no header field makes the loader reserve more than the file.
#include <cstdio>
#include <cstring>
#include <functional>

#include "support/disk_output.h"
#include "sound_fixture.h"
#include "support/wav.h"

namespace {

using fixtures::Bytes;
using wav::Format;

// Peak virtual memory of this process, in bytes: a loader that reserved a claimed
// chunk length shows here even when it never touched the pages.
uint64_t PeakVirtualBytes() {
    // Without /proc the function returns 0, and every memory comparison then accepts the result.
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    unsigned long long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmPeak: %llu kB", &kb) == 1) break;
    std::fclose(f);
    return uint64_t(kb) * 1024;
}

// 64 MiB of headroom for ordinary allocation during the loads. A reserved 4 GB claim exceeds it
// many times over.
constexpr uint64_t kMemorySlack = 64ull << 20;

Bytes Pcm16Tone(int rate = 22050, double seconds = 0.05) {
    return wav::encode(Format::Pcm16, rate, 1, wav::tone(rate, 1, seconds));
}

// Offset of a chunk's 8-byte header.
size_t ChunkAt(const Bytes& b, const char* id) {
    // Walks the RIFF chunks from offset 12, past "RIFF", the size and the form type. Each step
    // skips the 8-byte header plus the declared size. A corrupt size ends the walk once off + 8
    // passes the end.
    for (size_t off = 12; off + 8 <= b.size();) {
        if (std::memcmp(b.data() + off, id, 4) == 0) return off;
        off += 8 + fixtures::get32(b, off + 4);
    }
    // Returns 0 after failing the test, so the caller's write lands in the RIFF header instead of
    // the chunk.
    ADD_FAILURE() << "no chunk " << id;
    return 0;
}

// fmt fields, by offset from the start of the fmt chunk's content.
constexpr size_t kFmtTag = 0, kFmtChannels = 2, kFmtRate = 4, kFmtBits = 14;

// The extra 8 skips the chunk's id and size. For example, kFmtRate 4 lands at fmt + 12.
Bytes WithFmt16(Bytes b, size_t field, uint16_t v) {
    fixtures::put16(b, ChunkAt(b, "fmt ") + 8 + field, v);
    return b;
}
Bytes WithFmt32(Bytes b, size_t field, uint32_t v) {
    fixtures::put32(b, ChunkAt(b, "fmt ") + 8 + field, v);
    return b;
}
Bytes Cut(Bytes b, size_t size) {
    b.resize(size);
    return b;
}

struct Broken {
    const char* name;
    std::function<Bytes()> bytes;
};

TEST_F(SoundTest, BrokenFilesAreRefusedAndPlayNothing) {
    const Bytes good = Pcm16Tone();
    const size_t fmt = ChunkAt(good, "fmt ");
    const Broken table[] = {
        {"empty", [] { return Bytes(); }},
        {"RIFF tag only", [] { return Bytes{'R', 'I', 'F', 'F'}; }},
        {"RIFF header only", [&] { return Cut(good, 12); }},
        {"cut inside the fmt chunk", [&] { return Cut(good, fmt + 8 + 6); }},
        {"no data chunk", [&] { return Cut(good, ChunkAt(good, "data")); }},
        {"empty data chunk", [&] {
             // Keeps only the data chunk's header and sets its size field, the last four bytes, to
             // 0.
             Bytes b = Cut(good, ChunkAt(good, "data") + 8);
             fixtures::put32(b, b.size() - 4, 0);
             return b;
         }},
        {"text", [] { const std::string t = "this is not a sound\n"; return Bytes(t.begin(), t.end()); }},
        {"a voice file", [] { return fixtures::Voice::German(3).build(); }},
        {"RIFF of another type", [&] { Bytes b = good; std::memcpy(b.data() + 8, "AVI ", 4); return b; }},
        {"rate 0 Hz", [&] { return WithFmt32(good, kFmtRate, 0); }},
        {"rate 1 Hz", [&] { return WithFmt32(good, kFmtRate, 1); }},
        {"rate 3999 Hz", [&] { return WithFmt32(good, kFmtRate, 3999); }},
        {"rate 192001 Hz", [&] { return WithFmt32(good, kFmtRate, 192001); }},
        {"rate 4 GHz", [&] { return WithFmt32(good, kFmtRate, 0xFFFFFFF0u); }},
        {"no channels", [&] { return WithFmt16(good, kFmtChannels, 0); }},
        {"unknown encoding", [&] { return WithFmt16(good, kFmtTag, 0x55); }},
        {"PCM of 0 bits", [&] { return WithFmt16(good, kFmtBits, 0); }},
        {"IMA ADPCM of 16 bits", [] {
             // IMA ADPCM declares 4 bits per sample, so 16 makes the fmt chunk contradict its own
             // encoding.
             return WithFmt16(wav::encode(Format::ImaAdpcm, 22050, 1, wav::tone(22050, 1, 0.05)), kFmtBits, 16);
         }},
        {"fmt chunk claiming 4 GB", [&] { Bytes b = good; fixtures::put32(b, fmt + 4, 0xFFFFFFF0u); return b; }},
    };

    // Taken once, before all cases. The peak never falls, so one case that reserved a claimed size
    // raises it for good, and the check at the end catches that.
    const uint64_t peakBefore = PeakVirtualBytes();
    for (const Broken& c : table) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.bytes();
        Sound fromMemory;
        const Result memoryRefused = fromMemory.Create(bytes.data(), bytes.size());
        EXPECT_FALSE(fromMemory.IsOk());
        EXPECT_FALSE(memoryRefused.message().empty());
        // Play must refuse rather than open the device. The last check confirms that the output
        // file was never created.
        EXPECT_FALSE(fromMemory.Play(Sound::SYNC));

        const std::string path = m_dir / "broken.wav";
        fixtures::write_file(path, bytes);
        Sound fromFile;
        const Result fileRefused = fromFile.Create(path);
        EXPECT_FALSE(fromFile.IsOk());
        EXPECT_FALSE(fileRefused.message().empty());
        EXPECT_FALSE(fromFile.Play(Sound::ASYNC));
        EXPECT_FALSE(Sound::IsPlaying());
    }
    // A missing path and a folder go through the file constructor and must be refused as well.
    const Sound missing(m_dir / "no_such_sample.wav");
    EXPECT_FALSE(missing.IsOk());
    EXPECT_FALSE(missing.Play(Sound::SYNC));
    const Sound folder(m_dir.path());
    EXPECT_FALSE(folder.IsOk());

    EXPECT_LT(PeakVirtualBytes(), peakBefore + kMemorySlack);
    // The disk driver writes m_output only once a play opens the device, so its absence shows that
    // no case reached playback.
    EXPECT_FALSE(fixtures::exists(m_output)) << "a refused sound opened the output device";
}

// Files that claim more than they hold: a copy cut short keeps its header's sizes,
// and a corrupt header may claim gigabytes. They play the samples that are there.
struct Short {
    const char* name;
    Format format;
    std::function<void(Bytes&)> damage;
};

TEST_F(SoundTest, FilesClaimingMoreThanTheyHoldPlayWhatTheyHold) {
    constexpr int kRate = 22050;
    constexpr double kSeconds = 0.5;
    // The first three cases are damaged only by the cut. The others also rewrite a size, or the
    // fact's frame count, to claim far more.
    const Short table[] = {
        {"PCM cut at half its data", Format::Pcm16, [](Bytes&) {}},
        {"IMA ADPCM cut inside a block", Format::ImaAdpcm, [](Bytes&) {}},
        {"MS ADPCM cut inside a block", Format::MsAdpcm, [](Bytes&) {}},
        {"data chunk claiming 4 GB", Format::Pcm16,
         [](Bytes& b) { fixtures::put32(b, ChunkAt(b, "data") + 4, 0xFFFFFF00u); }},
        {"RIFF and data claiming 4 GB", Format::Pcm16,
         [](Bytes& b) {
             fixtures::put32(b, 4, 0xFFFFFFF0u);
             fixtures::put32(b, ChunkAt(b, "data") + 4, 0xFFFFFF00u);
         }},
        {"IMA ADPCM whose fact claims 4 billion frames", Format::ImaAdpcm,
         [](Bytes& b) { fixtures::put32(b, ChunkAt(b, "fact") + 8, 0xFFFFFFF0u); }},
    };
    for (const Short& c : table) {
        SCOPED_TRACE(c.name);
        const Bytes whole = wav::encode(c.format, kRate, 1, wav::tone(kRate, 1, kSeconds));
        Sound full;
        const Result fullLoaded = full.Create(whole.data(), whole.size());
        ASSERT_TRUE(fullLoaded) << fullLoaded.message();

        // Keep the headers and 1001 bytes less than half of the data (mid-block, odd).
        const size_t data = wav::data_offset(whole);
        // Keeps d + (W - d) / 2 - 1001 bytes. If the data started at d = 44 in a 22094-byte PCM
        // file, that is 10068 bytes, holding 10024 of the 22050 data bytes.
        Bytes cut(whole.begin(), whole.begin() + long(data + (whole.size() - data) / 2 - 1001));
        c.damage(cut);
        // The share of the data kept. In the example above, 10024 / 22050 ≈ 0.455, so the expected
        // duration is about 0.227 s.
        const double heldFraction = double(cut.size() - data) / double(whole.size() - data);

        // Measured around this one load, so a reservation made for a claimed size shows against
        // this case.
        const uint64_t peakBefore = PeakVirtualBytes();
        Sound sound;
        const Result loaded = sound.Create(cut.data(), cut.size());
        EXPECT_LT(PeakVirtualBytes(), peakBefore + kMemorySlack);
        ASSERT_TRUE(loaded) << loaded.message();
        EXPECT_NEAR(sound.Duration(), kSeconds * heldFraction, 0.005);
        // What is held decodes as in the whole file (the resampler's tail aside).
        const size_t compare = sound.Samples().size() * 9 / 10;
        EXPECT_TRUE(std::equal(sound.Samples().begin(), sound.Samples().begin() + long(compare),
                               full.Samples().begin()));
    }
}

TEST_F(SoundTest, FileCutShortPlaysToItsLastSample) {
    const Bytes whole = wav::encode(Format::ImaAdpcm, 22050, 1, wav::tone(22050, 1, 0.4));
    // Two-thirds of the bytes, headers included, so the data ends well before its header's size.
    const Bytes cut(whole.begin(), whole.begin() + long(whole.size() * 2 / 3));
    fixtures::write_file(m_dir / "sample_007.wav", cut);
    Sound sound;
    const Result soundLoaded = sound.Create(m_dir / "sample_007.wav");
    ASSERT_TRUE(soundLoaded) << soundLoaded.message();
    ASSERT_TRUE(sound.Play(Sound::SYNC));
    // Shutdown closes the output file, so its bytes are complete before they are read back.
    Sound::Shutdown();
    EXPECT_GE(disk::find_sound(disk::read_output(m_output), sound.Samples()), 0);
}

}  // namespace
