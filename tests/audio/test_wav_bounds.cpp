// A WAV file of 1 KB whose data chunk claims 4 GB: loaded with heap use in
// proportion to the kilobyte that is there, from memory and from a file alike.
// Peak heap use is counted at the C allocator, so SDL's own buffers count too.
#include <string>

#include "sound_fixture.h"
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
    ASSERT_TRUE(Sound(warmUp.data(), warmUp.size()).IsOk());

    for (Format format : {Format::Pcm16, Format::ImaAdpcm}) {
        SCOPED_TRACE(wav::format_name(format));
        const Bytes file = one_kilobyte_claiming_four_gigabytes(format);
        const std::string path = m_dir / "sample_001.wav";
        fixtures::write_file(path, file);
        const size_t heldBytes = file.size() - wav::data_offset(file);

        Sound fromMemory, fromFile;
        const size_t memoryPeak = alloc_meter::peak_of([&] { fromMemory.Create(file.data(), file.size()); });
        const size_t filePeak = alloc_meter::peak_of([&] { fromFile.Create(path); });

        // Read as far as the data goes: about what the held bytes decode to.
        ASSERT_TRUE(fromMemory.IsOk()) << fromMemory.LastError();
        const double heldFrames = format == Format::Pcm16 ? heldBytes / 2.0 : heldBytes * 2.0;
        EXPECT_NEAR(fromMemory.Duration(), heldFrames / kRate, 0.005);
        EXPECT_EQ(fromFile.Samples(), fromMemory.Samples());
        EXPECT_LT(memoryPeak, kHeapBound);
        EXPECT_LT(filePeak, kHeapBound);
    }
    EXPECT_FALSE(fixtures::exists(m_output)) << "loading opened the output device";
}
