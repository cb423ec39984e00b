// A WAV file of 1 KB whose data chunk claims 4 GB: loaded with heap use in
// proportion to the kilobyte that is there, from memory and from a file alike.
// One that holds more than may be played is refused from its header, before its
// data are read. Peak heap use is counted at the C allocator, so SDL's own buffers
// count too.
#include <string>

#include "sound_fixture.h"
#include "support/hostile_files.h"
#include "support/wav.h"
// This test program's allocator counts (once per program).
#define TEMBRIX_ALLOC_METER_IMPL
#include "support/alloc_meter.h"

namespace {

using fixtures::Bytes;
using wav::Format;

constexpr size_t kFileSize = 1024;
constexpr uint32_t kClaimedDataBytes = 0xFFFFFFFFu;
constexpr int kRate = 22050;
// The file, its decoded samples at the output rate, SDL's conversion buffer and
// bookkeeping: a few dozen KB. A loader sized by the claim needs 4 GB.
constexpr size_t kHeapBound = 256 * 1024;

// The first kilobyte of a longer recording, its data chunk claiming 4 GB.
Bytes one_kilobyte_claiming_four_gigabytes(Format format) {
    Bytes b = wav::encode(format, kRate, 1, wav::tone(kRate, 1, 0.25));
    b.resize(kFileSize);
    fixtures::put32(b, wav::data_offset(b) - 4, kClaimedDataBytes);
    return b;
}

}  // namespace

TEST_F(SoundTest, OneKilobyteClaimingFourGigabytesLoadsWithinAFewTimesItsSize) {
    // SDL sets up its conversion tables on first use; that is not this file's cost.
    const Bytes warmUp = wav::encode(Format::Pcm16, kRate, 1, wav::tone(kRate, 1, 0.01));
    ASSERT_TRUE(Sound().Create(warmUp.data(), warmUp.size()));

    for (Format format : {Format::Pcm16, Format::ImaAdpcm}) {
        SCOPED_TRACE(wav::format_name(format));
        const Bytes file = one_kilobyte_claiming_four_gigabytes(format);
        const std::string path = m_dir / "sample_001.wav";
        fixtures::write_file(path, file);
        const size_t heldBytes = file.size() - wav::data_offset(file);

        Sound fromMemory, fromFile;
        Result memory, fromDisk;
        const size_t memoryPeak = alloc_meter::peak_of([&] { memory = fromMemory.Create(file.data(), file.size()); });
        const size_t filePeak = alloc_meter::peak_of([&] { fromDisk = fromFile.Create(path); });

        // Read as far as the data goes: about what the held bytes decode to.
        ASSERT_TRUE(memory) << memory.message();
        const double heldFrames = format == Format::Pcm16 ? heldBytes / 2.0 : heldBytes * 2.0;
        EXPECT_NEAR(fromMemory.Duration(), heldFrames / kRate, 0.005);
        EXPECT_EQ(fromFile.Samples(), fromMemory.Samples()) << fromDisk.message();
        EXPECT_LT(memoryPeak, kHeapBound);
        EXPECT_LT(filePeak, kHeapBound);
    }
    EXPECT_FALSE(fixtures::exists(m_output)) << "loading opened the output device";
}

// At the limit a sound loads; a tenth of a second more and it is refused with
// nothing of its data read, in every format whose length is worked out differently.
TEST_F(SoundTest, SoundsLongerThanTheLimitAreRefusedBeforeTheirDataAreRead) {
    constexpr int kLowRate = 8000;  // a minute of it is quicker to make
    for (Format format : {Format::Pcm16, Format::ALaw, Format::ImaAdpcm, Format::MsAdpcm}) {
        SCOPED_TRACE(wav::format_name(format));
        const Bytes atLimit = wav::encode(format, kLowRate, 1, wav::tone(kLowRate, 1, Sound::kMaxSeconds));
        Sound longest;
        const Result longestLoaded = longest.Create(atLimit.data(), atLimit.size());
        ASSERT_TRUE(longestLoaded) << longestLoaded.message();
        EXPECT_NEAR(longest.Duration(), Sound::kMaxSeconds, 0.01);

        const Bytes over = wav::encode(format, kLowRate, 1, wav::tone(kLowRate, 1, Sound::kMaxSeconds + 0.1));
        Sound refused;
        Result why;
        const size_t peak = alloc_meter::peak_of([&] { why = refused.Create(over.data(), over.size()); });
        EXPECT_FALSE(refused.IsOk());
        EXPECT_NE(why.message().find("too long to play"), std::string::npos) << why.message();
        EXPECT_LT(peak, 100 * 1024u) << "the data were read";
    }
}

// A sparse 1 GB file (4 KB on disk): refused at once, from the file or from a
// stretch of a larger one (a voice file's sample). (The time: bench_hostile_files.)
TEST_F(SoundTest, GigabyteWavIsRefusedFromItsHeaderInAFewKilobytes) {
    const std::string path = m_dir / "sample_001.wav";
    ASSERT_TRUE(hostile::silent_wav(path, uint32_t(hostile::kGiB)));
    const std::string voice = m_dir / "Big.vpm";
    ASSERT_TRUE(hostile::voice_with_one_sample(voice, uint32_t(hostile::kGiB)));
    const uint64_t sampleAt = hostile::kHeaderSize + 8;

    for (bool inVoice : {false, true}) {
        SCOPED_TRACE(inVoice ? "sample of a voice file" : "sample file");
        Sound sound;
        Result why;
        const size_t peak = alloc_meter::peak_of([&] {
            why = inVoice ? sound.Create(voice, sampleAt, hostile::kGiB) : sound.Create(path);
        });
        EXPECT_FALSE(sound.IsOk());
        EXPECT_NE(why.message().find("too long to play"), std::string::npos) << why.message();
        EXPECT_LT(peak, 100 * 1024u);
    }
}

// A stretch of a file is read as a file of its own: what lies beyond is not part
// of the sound, whatever its chunk sizes say.
TEST_F(SoundTest, AStretchOfAFileEndsWhereItSays) {
    const Bytes whole = wav::encode(Format::ImaAdpcm, kRate, 1, wav::tone(kRate, 1, 0.5));
    const Bytes half(whole.begin(), whole.begin() + long(whole.size() / 2));
    Bytes file(100, 0x41);
    file.insert(file.end(), whole.begin(), whole.end());
    const std::string path = m_dir / "voice.vpm";
    fixtures::write_file(path, file);

    Sound alone, stretch;
    const Result aloneLoaded = alone.Create(half.data(), half.size());
    const Result stretchLoaded = stretch.Create(path, 100, half.size());
    ASSERT_TRUE(aloneLoaded) << aloneLoaded.message();
    ASSERT_TRUE(stretchLoaded) << stretchLoaded.message();
    EXPECT_EQ(stretch.Samples(), alone.Samples());
    EXPECT_FALSE(stretch.Create(path, file.size() + 1, 10));
}
