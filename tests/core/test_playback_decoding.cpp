// A file turned into what the sound layer plays (mono at its rate, through the one
// decoder and the one resampler): every WAV kind decodes to the tone it holds;
// broken files are refused; files cut short give what they hold; no header field
// makes the loader reserve more than the file; a sound over the cap is refused from
// its header, before its data are read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "convert/loudness.h"
#include "convert/replace_sample.h"
#include "playback_decode.h"
#include "support/audio_files.h"
#include "support/conversion_cases.h"
#include "support/disk_output.h"
#include "support/fixtures.h"
#include "support/hostile_files.h"
#include "support/voice_folder.h"
#include "support/voice_sets.h"
#include "support/wav.h"
#include "support/alloc_meter.h"

namespace {

using fixtures::Bytes;
using wav::Format;

constexpr int kMaxSeconds = 60;  // the sound layer's cap

// ---- every kind ----

struct Kind {
    Format format;
    int channels;
    int rate;
};

std::string Describe(const Kind& c) {
    return std::string(wav::format_name(c.format)) + (c.channels == 1 ? "Mono" : "Stereo") + std::to_string(c.rate);
}
std::string KindName(const testing::TestParamInfo<Kind>& info) { return Describe(info.param); }
void PrintTo(const Kind& c, std::ostream* os) { *os << Describe(c); }

class PlaybackKinds : public testing::TestWithParam<Kind> {};

constexpr double kToneSeconds = 0.25;
constexpr double kToneHz = 440.0;
constexpr double kToneAmplitude = 0.5;

TEST_P(PlaybackKinds, DecodesTheToneAtTheOutputRate) {
    const Kind c = GetParam();
    const wav::Bytes file =
        wav::encode(c.format, c.rate, c.channels, wav::tone(c.rate, c.channels, kToneSeconds, kToneHz, kToneAmplitude));
    const Decoded sound = decode_bytes(file);
    ASSERT_TRUE(sound.result) << sound.result.message();

    // Right length, pitch and level: a wrong rate, channel count or decoder shows here.
    EXPECT_NEAR(sound.Duration(), kToneSeconds, 0.002);
    EXPECT_NEAR(disk::tone_hz(sound.pcm, kPlaybackRate), kToneHz, kToneHz * 0.02);
    const double expectedRms = kToneAmplitude * 32767.0 / std::sqrt(2.0);
    EXPECT_NEAR(disk::rms(sound.pcm), expectedRms, expectedRms * 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, PlaybackKinds,
    testing::Values(
        // Every format, mono and stereo, at the rate voices use.
        Kind{Format::Pcm16, 1, 22050}, Kind{Format::Pcm16, 2, 22050}, Kind{Format::Pcm8, 1, 22050},
        Kind{Format::Pcm8, 2, 22050}, Kind{Format::ImaAdpcm, 1, 22050}, Kind{Format::ImaAdpcm, 2, 22050},
        Kind{Format::MsAdpcm, 1, 22050}, Kind{Format::MsAdpcm, 2, 22050}, Kind{Format::ALaw, 1, 22050},
        Kind{Format::ALaw, 2, 22050}, Kind{Format::MuLaw, 1, 22050}, Kind{Format::MuLaw, 2, 22050},
        // Rates from 8 to 48 kHz (ADPCM block sizes follow the rate), and the accepted limits.
        Kind{Format::Pcm16, 1, 8000}, Kind{Format::Pcm16, 2, 11025}, Kind{Format::Pcm16, 1, 16000},
        Kind{Format::Pcm16, 1, 32000}, Kind{Format::Pcm16, 2, 44100}, Kind{Format::Pcm16, 1, 48000},
        Kind{Format::ImaAdpcm, 1, 8000}, Kind{Format::ImaAdpcm, 2, 44100}, Kind{Format::MsAdpcm, 1, 11025},
        Kind{Format::MsAdpcm, 2, 48000}, Kind{Format::ALaw, 1, 8000}, Kind{Format::MuLaw, 2, 8000},
        Kind{Format::Pcm8, 2, 11025}, Kind{Format::Pcm16, 1, 4000}, Kind{Format::Pcm16, 1, 192000}),
    KindName);

class PlaybackDecoding : public testing::Test {
protected:
    fixtures::TempDir m_dir;
};

// A sample file on disk, the same bytes in memory and the same bytes stored inside a
// larger file are one sound; the stretch ends where it says, whatever its chunk
// sizes claim beyond.
TEST_F(PlaybackDecoding, FileMemoryAndAStretchOfAFileGiveTheSameSound) {
    const wav::Bytes whole = wav::encode(Format::ImaAdpcm, 22050, 1, wav::tone(22050, 1, 0.5));
    fixtures::write_file(m_dir / "sample_001.wav", whole);
    const Decoded fromFile = decode_file(m_dir / "sample_001.wav");
    const Decoded fromMemory = decode_bytes(whole);
    ASSERT_TRUE(fromFile.result) << fromFile.result.message();
    EXPECT_EQ(fromFile.pcm, fromMemory.pcm);

    const Bytes half(whole.begin(), whole.begin() + long(whole.size() / 2));
    Bytes file(100, 0x41);
    file.insert(file.end(), whole.begin(), whole.end());
    const std::string path = m_dir / "voice.vpm";
    fixtures::write_file(path, file);
    const Decoded alone = decode_bytes(half);
    const Decoded stretch = decode_stretch(path, 100, half.size());
    ASSERT_TRUE(alone.result) << alone.result.message();
    ASSERT_TRUE(stretch.result) << stretch.result.message();
    EXPECT_EQ(stretch.pcm, alone.pcm);
    EXPECT_FALSE(decode_stretch(path, file.size() + 1, 10).result);

    // Kinds left to libsndfile read from a stretch too.
    const wav::Bytes msAdpcm = wav::encode(Format::MsAdpcm, 22050, 1, wav::tone(22050, 1, 0.2));
    Bytes withMs(100, 0x41);
    withMs.insert(withMs.end(), msAdpcm.begin(), msAdpcm.end());
    fixtures::write_file(path, withMs);
    const Decoded msStretch = decode_stretch(path, 100, msAdpcm.size());
    ASSERT_TRUE(msStretch.result) << msStretch.result.message();
    EXPECT_EQ(msStretch.pcm, decode_bytes(msAdpcm).pcm);
}

// Encoders that end on a short ADPCM block: the last samples are the end of the word.
TEST_F(PlaybackDecoding, ShortLastAdpcmBlockIsDecoded) {
    for (Format f : {Format::ImaAdpcm, Format::MsAdpcm}) {
        SCOPED_TRACE(wav::format_name(f));
        const int rate = 22050;
        const wav::Frames pcm = wav::tone(rate, 1, 0.1);  // 2205 frames: 2 blocks and a short one
        const wav::Bytes file = wav::encode(f, rate, 1, pcm, {512, /*fact*/ false});
        const Decoded sound = decode_bytes(file);
        ASSERT_TRUE(sound.result) << sound.result.message();
        // Without a fact chunk the padding of the last group may add a few frames.
        EXPECT_NEAR(sound.Duration(), 0.1, 8.0 / rate);
    }
}

// A 22050 Hz sample reaches the output's 48000 Hz as the device's own converter would
// play it: no image of a tone at 22050 - f, and no droop towards the top of the band.
TEST_F(PlaybackDecoding, ASampleAtTheVoicesRateReachesTheOutputRateWithoutImagesOrDroop) {
    constexpr int kRate = 22050;
    // The level of `pcm` at `hz` (a Hann-windowed Goertzel), in dB.
    auto level = [](const std::vector<int16_t>& pcm, double hz) {
        const double w = 2 * M_PI * hz / kPlaybackRate, c = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (size_t i = 0; i < pcm.size(); ++i) {
            const double s = pcm[i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(pcm.size()))) + c * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        return 10 * std::log10(s1 * s1 + s2 * s2 - c * s1 * s2 + 1e-30);
    };
    auto played = [&](double hz) {
        const Decoded sound = decode_bytes(wav::encode(Format::Pcm16, kRate, 1, wav::tone(kRate, 1, 0.5, hz, 0.5)));
        EXPECT_TRUE(sound.IsOk());
        return sound.pcm;
    };
    for (double hz : {1000.0, 8000.0, 10000.0}) {
        const std::vector<int16_t> out = played(hz);
        EXPECT_LT(level(out, kRate - hz) - level(out, hz), -90.0) << hz << " Hz";
    }
    EXPECT_NEAR(level(played(9000), 9000), level(played(1000), 1000), 0.1) << "droop at 9 kHz";
}

// ---- bad input ----

// Peak virtual memory of this process, in bytes: a loader that reserved a claimed
// chunk length shows here even when it never touched the pages.
uint64_t PeakVirtualBytes() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    unsigned long long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmPeak: %llu kB", &kb) == 1) break;
    std::fclose(f);
    return uint64_t(kb) * 1024;
}

constexpr uint64_t kMemorySlack = 64ull << 20;

// Offset of a chunk's 8-byte header.
size_t ChunkAt(const Bytes& b, const char* id) {
    for (size_t off = 12; off + 8 <= b.size();) {
        if (std::memcmp(b.data() + off, id, 4) == 0) return off;
        off += 8 + fixtures::get32(b, off + 4);
    }
    ADD_FAILURE() << "no chunk " << id;
    return 0;
}

// fmt fields, by offset from the start of the fmt chunk's content.
constexpr size_t kFmtTag = 0, kFmtChannels = 2, kFmtRate = 4, kFmtBits = 14;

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

TEST_F(PlaybackDecoding, BrokenFilesAreRefused) {
    const Bytes good = wav::encode(Format::Pcm16, 22050, 1, wav::tone(22050, 1, 0.05));
    const size_t fmt = ChunkAt(good, "fmt ");
    const Broken table[] = {
        {"empty", [] { return Bytes(); }},
        {"RIFF tag only", [] { return Bytes{'R', 'I', 'F', 'F'}; }},
        {"RIFF header only", [&] { return Cut(good, 12); }},
        {"cut inside the fmt chunk", [&] { return Cut(good, fmt + 8 + 6); }},
        {"no data chunk", [&] { return Cut(good, ChunkAt(good, "data")); }},
        {"empty data chunk", [&] {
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
             return WithFmt16(wav::encode(Format::ImaAdpcm, 22050, 1, wav::tone(22050, 1, 0.05)), kFmtBits, 16);
         }},
        {"fmt chunk claiming 4 GB", [&] { Bytes b = good; fixtures::put32(b, fmt + 4, 0xFFFFFFF0u); return b; }},
    };

    const uint64_t peakBefore = PeakVirtualBytes();
    for (const Broken& c : table) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.bytes();
        const Decoded fromMemory = decode_bytes(bytes);
        EXPECT_FALSE(fromMemory.IsOk());
        EXPECT_FALSE(fromMemory.result.message().empty());

        const std::string path = m_dir / "broken.wav";
        fixtures::write_file(path, bytes);
        const Decoded fromFile = decode_file(path);
        EXPECT_FALSE(fromFile.IsOk());
        EXPECT_FALSE(fromFile.result.message().empty());
    }
    EXPECT_FALSE(decode_file(m_dir / "no_such_sample.wav").IsOk());
    EXPECT_FALSE(decode_file(m_dir.path()).IsOk());
    EXPECT_LT(PeakVirtualBytes(), peakBefore + kMemorySlack);
}

// WAV files that broke the loader once (found by fuzz/fuzz_wav), kept as tiny files
// in tests/data: each loads to a result, and the sanitizer build shows that it gets
// there without undefined behaviour.
TEST_F(PlaybackDecoding, FilesThatOnceBrokeTheLoaderLoadCleanly) {
    const struct {
        const char* file;
        bool ok;  // holds something to play
    } cases[] = {
        // Six channels of 8-bit PCM with four bytes of data: not one whole frame.
        {"wav_six_channels_no_whole_frame.wav", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(TEMBRIX_TEST_DATA) + "/" + c.file;
        const fixtures::Bytes bytes = fixtures::read_file(path);
        ASSERT_FALSE(bytes.empty());
        const Decoded fromMemory = decode_bytes(bytes), fromFile = decode_file(path);
        EXPECT_EQ(fromMemory.IsOk(), c.ok) << fromMemory.result.message();
        EXPECT_EQ(fromFile.IsOk(), c.ok) << fromFile.result.message();
        if (!c.ok) {
            EXPECT_FALSE(fromMemory.result.message().empty());
        }
    }
}

// Files that claim more than they hold: a copy cut short keeps its header's sizes,
// and a corrupt header may claim gigabytes. They give the samples that are there.
struct Short {
    const char* name;
    Format format;
    std::function<void(Bytes&)> damage;
};

TEST_F(PlaybackDecoding, FilesClaimingMoreThanTheyHoldGiveWhatTheyHold) {
    constexpr int kRate = 22050;
    constexpr double kSeconds = 0.5;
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
        const Decoded full = decode_bytes(whole);
        ASSERT_TRUE(full.result) << full.result.message();

        // Keep the headers and 1001 bytes less than half of the data (mid-block, odd).
        const size_t data = wav::data_offset(whole);
        Bytes cut(whole.begin(), whole.begin() + long(data + (whole.size() - data) / 2 - 1001));
        c.damage(cut);
        const double heldFraction = double(cut.size() - data) / double(whole.size() - data);

        const uint64_t peakBefore = PeakVirtualBytes();
        const Decoded sound = decode_bytes(cut);
        EXPECT_LT(PeakVirtualBytes(), peakBefore + kMemorySlack);
        ASSERT_TRUE(sound.result) << sound.result.message();
        EXPECT_NEAR(sound.Duration(), kSeconds * heldFraction, 0.005);
        // What is held decodes as in the whole file (the resampler's tail aside).
        const size_t compare = sound.pcm.size() * 9 / 10;
        EXPECT_TRUE(std::equal(sound.pcm.begin(), sound.pcm.begin() + long(compare), full.pcm.begin()));
    }
}

// ---- bounds ----

// A WAV file of 1 KB whose data chunk claims 4 GB: loaded with heap use in
// proportion to the kilobyte that is there, from memory and from a file alike.
TEST_F(PlaybackDecoding, OneKilobyteClaimingFourGigabytesLoadsWithinAFewTimesItsSize) {
    constexpr int kRate = 22050;
    // The file, its decoded samples at the output rate, the resampler's filter and
    // bookkeeping. A loader sized by the claim needs 4 GB.
    constexpr size_t kHeapBound = 4u << 20;
    // The resampler sets up its tables on first use; that is not this file's cost.
    (void)decode_bytes(wav::encode(Format::Pcm16, kRate, 1, wav::tone(kRate, 1, 0.01)));

    for (Format format : {Format::Pcm16, Format::ImaAdpcm}) {
        SCOPED_TRACE(wav::format_name(format));
        Bytes file = wav::encode(format, kRate, 1, wav::tone(kRate, 1, 0.25));
        file.resize(1024);
        fixtures::put32(file, wav::data_offset(file) - 4, 0xFFFFFFFFu);
        const std::string path = m_dir / "sample_001.wav";
        fixtures::write_file(path, file);
        const size_t heldBytes = file.size() - wav::data_offset(file);

        Decoded fromMemory, fromFile;
        const size_t memoryPeak = alloc_meter::peak_of([&] { fromMemory = decode_bytes(file); });
        const size_t filePeak = alloc_meter::peak_of([&] { fromFile = decode_file(path); });

        ASSERT_TRUE(fromMemory.result) << fromMemory.result.message();
        const double heldFrames = format == Format::Pcm16 ? heldBytes / 2.0 : heldBytes * 2.0;
        EXPECT_NEAR(fromMemory.Duration(), heldFrames / kRate, 0.005);
        EXPECT_EQ(fromFile.pcm, fromMemory.pcm) << fromFile.result.message();
        EXPECT_LT(memoryPeak, kHeapBound);
        EXPECT_LT(filePeak, kHeapBound);
    }
}

// At the limit a sound loads; a tenth of a second more and it is refused with
// nothing of its data read, in every format whose length is worked out differently.
TEST_F(PlaybackDecoding, SoundsLongerThanTheLimitAreRefusedBeforeTheirDataAreRead) {
    constexpr int kLowRate = 8000;  // a minute of it is quicker to make
    for (Format format : {Format::Pcm16, Format::ALaw, Format::ImaAdpcm, Format::MsAdpcm}) {
        SCOPED_TRACE(wav::format_name(format));
        const Bytes atLimit = wav::encode(format, kLowRate, 1, wav::tone(kLowRate, 1, kMaxSeconds));
        const Decoded longest = decode_bytes(atLimit);
        ASSERT_TRUE(longest.result) << longest.result.message();
        EXPECT_NEAR(longest.Duration(), kMaxSeconds, 0.01);

        const Bytes over = wav::encode(format, kLowRate, 1, wav::tone(kLowRate, 1, kMaxSeconds + 0.1));
        Decoded refused;
        const size_t peak = alloc_meter::peak_of([&] { refused = decode_bytes(over); });
        EXPECT_FALSE(refused.IsOk());
        EXPECT_NE(refused.result.message().find("too long to play"), std::string::npos) << refused.result.message();
        EXPECT_LT(peak, 100 * 1024u) << "the data were read";
    }
}

// A sparse 1 GB file (4 KB on disk): refused at once, from the file or from a
// stretch of a larger one (a voice file's sample). (The time: bench_hostile_files.)
TEST_F(PlaybackDecoding, GigabyteWavIsRefusedFromItsHeaderInAFewKilobytes) {
    const std::string path = m_dir / "sample_001.wav";
    ASSERT_TRUE(hostile::silent_wav(path, uint32_t(hostile::kGiB)));
    const std::string voice = m_dir / "Big.vpm";
    ASSERT_TRUE(hostile::voice_with_one_sample(voice, uint32_t(hostile::kGiB)));
    const uint64_t sampleAt = hostile::kHeaderSize + 8;

    for (bool inVoice : {false, true}) {
        SCOPED_TRACE(inVoice ? "sample of a voice file" : "sample file");
        Decoded sound;
        const size_t peak = alloc_meter::peak_of(
            [&] { sound = inVoice ? decode_stretch(voice, sampleAt, hostile::kGiB) : decode_file(path); });
        EXPECT_FALSE(sound.IsOk());
        EXPECT_NE(sound.result.message().find("too long to play"), std::string::npos) << sound.result.message();
        EXPECT_LT(peak, 100 * 1024u);
    }
}

}  // namespace

// The conversion table as it is heard: every input kind replaced into every voice
// format plays at its length and pitch, without clipping.
TEST(ReplacedSampleSound, EveryInputPlaysAtItsLengthAndPitchInEveryVoiceFormat) {
    using namespace conversion_cases;
    for (const Target& target : kTargets) {
        fixtures::TempDir dir;
        const std::string base = voice_folder::make(dir, voice_folder::tone_voice(5, target.format, 22050, 1.0, 0.1));
        for (const Input& in : kInputs) {
            SCOPED_TRACE(std::string(in.name) + " -> " + target.name);
            ReplaceReport report;
            const Result r = replace_sample(voice_sets::at(base), 2, write_input(dir, in), ConvertOptions(), &report);
            ASSERT_TRUE(r.ok()) << r.message();

            const Decoded sound = decode_file(voice_folder::sample_path(base, 2));
            ASSERT_TRUE(sound.result) << sound.result.message();
            // The decoder stops at the exact frame count, block padding or not.
            EXPECT_NEAR(sound.Duration(), report.seconds, 0.001);
            AudioFrames played;
            played.rate = kPlaybackRate;
            played.channels = 1;
            for (int16_t v : sound.pcm) played.samples.push_back(float(v) / 32768.0f);
            EXPECT_NEAR(audio_files::frequency(played.samples, played.rate), conversion_cases::kToneHz, 1.0);
            EXPECT_NEAR(integrated_loudness(played), report.targetLufs, 0.5);
            EXPECT_LT(audio_files::peak(played.samples), 0.95f);
        }
    }
}
