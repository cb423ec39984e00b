// Files that claim far more than they hold: reading them takes memory in
// proportion to the bytes that are there, never to the numbers they state.
// Peak heap use is counted at the C allocator (support/alloc_meter.h).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "voice/identify.h"
#include "lang/language.h"
#include "sentences/sentence_table.h"
#include "support/fixtures.h"
#include "support/hostile_files.h"
// This test program's allocator counts (once per program).
#define TEMBRIX_ALLOC_METER_IMPL
#include "support/alloc_meter.h"
#include "io/byte_source.h"
#include "voice/header.h"
#include "voice/import.h"
#include "support/voice_checks.h"

using fixtures::Bytes;
using fixtures::put16;
using fixtures::put32;
using fixtures::Voice;

namespace {

constexpr size_t KiB = 1024;
constexpr uint32_t kClaimedSamples = 60000;
constexpr int16_t kLargestHeader = 32767;

// A voice of ten one-byte samples whose sample table claims 60,000 entries.
Bytes ten_samples_claiming_sixty_thousand() {
    Voice v = Voice::German(0);
    for (int k = 0; k < 10; ++k) v.samples.push_back(Bytes(1, uint8_t(k)));
    Bytes b = v.build();
    put32(b, size_t(v.headerSize), uint32_t(v.headerSize) + kSampleEntrySize * kClaimedSamples);
    return b;
}

language_t language_of(int32_t sampleCount) {
    language_t l;
    l.key = "xx";
    l.SampleCount = sampleCount;
    for (int32_t i = 0; i < sampleCount; ++i) l.sample_texts.push_back(wxString::Format("w%d", int(i)));
    return l;
}

}  // namespace

TEST(ResourceBounds, VoiceClaimingSixtyThousandSamplesInTenIsRefusedWithoutSizingAnythingByTheClaim) {
    const Bytes file = ten_samples_claiming_sixty_thousand();
    ASSERT_LT(file.size(), 2 * KiB);
    const MemorySource src(file.data(), file.size());

    VoiceHeader summary;
    ASSERT_TRUE(read_header_summary(src, summary));
    EXPECT_EQ(summary.SampleCount, kClaimedSamples);

    VoiceHeader header;
    std::vector<SampleEntry> table;
    wxString reason;
    bool accepted = true;
    // A table of 60,000 entries alone would be 480 KB.
    const size_t peak = alloc_meter::peak_of([&] { accepted = voice_checks::voice_file(src, header, &table, &reason); });
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(table.empty());
    EXPECT_NE(reason.Find("does not fit"), wxNOT_FOUND) << reason;
    EXPECT_LT(peak, 16 * KiB);

    // The import refuses it the same way, from the file, before creating anything.
    fixtures::TempDir dir;
    fixtures::write_file(dir / "claims.vpm", file);
    Result result;
    const size_t importPeak =
        alloc_meter::peak_of([&] { result = import_voice(wxString::FromUTF8(dir / "claims.vpm")); });
    EXPECT_EQ(result.error().kind(), Failure::Malformed);
    EXPECT_FALSE(fixtures::exists(dir / "claims"));
    EXPECT_LT(importPeak, 16 * KiB);
}

// 1 GB and 4 GB sparse files whose tables claim 134 and 537 million entries, all
// but the first reading as (offset 0, length 0): refused at the second entry, with
// a few KB of heap, whether or not the table is asked for. (The time: bench_hostile_files.)
TEST(ResourceBounds, SparseVoiceOfEmptyEntriesIsRefusedAtItsSecondEntry) {
    fixtures::TempDir dir;
    for (uint64_t size : {hostile::kGiB, 4 * hostile::kGiB - 1}) {
        SCOPED_TRACE(size);
        const std::string path = dir / "sparse.vpm";
        ASSERT_TRUE(hostile::sparse_table_voice(path, size));
        const auto opened = FileSource::Open(wxString::FromUTF8(path));
        ASSERT_TRUE(opened);
        const auto& src = *opened;
        for (bool wantTable : {false, true}) {
            VoiceHeader header;
            std::vector<SampleEntry> table;
            wxString reason;
            bool accepted = true;
            const size_t peak = alloc_meter::peak_of(
                [&] { accepted = voice_checks::voice_file(*src, header, wantTable ? &table : nullptr, &reason); });
            EXPECT_FALSE(accepted);
            EXPECT_TRUE(table.empty());
            EXPECT_NE(reason.Find("sample 2 (offset 0, length 0) lies inside"), wxNOT_FOUND) << reason;
            EXPECT_LT(peak, 16 * KiB);
        }
        Result result;
        const size_t importPeak =
            alloc_meter::peak_of([&] { result = import_voice(wxString::FromUTF8(path)); });
        EXPECT_EQ(result.error().kind(), Failure::Malformed);
        EXPECT_FALSE(fixtures::exists(dir / "sparse"));
        EXPECT_LT(importPeak, 16 * KiB);
    }
}

TEST(ResourceBounds, HeaderImageOfThirtyTwoKilobytesOfSentenceListsIsListedWithinAFewTimesItsSize) {
    // The largest header there can be, its sentence lists filling it to the end.
    Voice v = Voice::German(200);
    v.headerSize = kLargestHeader;
    const size_t perSlot = (size_t(kLargestHeader) - kMinHeaderSize) / 2 / kSentenceSlots;
    v.sentences.assign(kSentenceSlots, {});
    for (int s = 0; s < kSentenceSlots; ++s)
        for (size_t i = 0; i < perSlot; ++i) v.sentences[size_t(s)].push_back(uint16_t((s * 31 + i * 7) % 220));
    const Bytes image = v.image();
    ASSERT_GE(image.size(), 32 * KiB);

    const MemorySource src(image.data(), image.size());
    VoiceHeader header;
    wxString reason;
    EXPECT_TRUE(voice_checks::header_image(src, header, &reason)) << reason;

    const language_t lang = language_of(200);
    SentenceTable table;
    size_t rows = 0, chars = 0;
    const size_t peak = alloc_meter::peak_of([&] {
        table.SetImage(image, &lang);
        for (int sample : table.UsedSamples()) rows += table.RowsFor(sample).size();
        for (int s = 0; s < kSentenceSlots; ++s) {
            chars += table.RowText(s).length();
            rows += table.PlayNumbers(s).size();
        }
    });
    EXPECT_EQ(table.UsedSamples().size(), 200u);
    EXPECT_GT(chars, perSlot * kSentenceSlots * 5);  // every entry was listed
    // The image held once, plus one row text at a time (a few bytes an entry).
    EXPECT_LT(peak, 4 * image.size()) << rows;
}

TEST(ResourceBounds, SentenceCountsReachingFarPastTheImageCostOnlyTheEntriesThere) {
    // Every slot claims 65,535 entries, starting 64 bytes before the end of a
    // 32 KB image: 32 entries of each are there, 65,503 are not.
    Voice v = Voice::German(0);
    v.headerSize = kLargestHeader;
    Bytes image = v.image();
    for (int s = 0; s < kSentenceSlots; ++s) {
        put16(image, size_t(kSentenceTableOffset + kSentenceEntrySize * s), 0xFFFF);
        put16(image, size_t(kSentenceTableOffset + kSentenceEntrySize * s + 2), uint16_t(image.size() - 64));
    }
    for (size_t at = image.size() - 64; at < image.size(); at += 2) put16(image, at, 0x8000);

    const language_t lang = language_of(110);
    SentenceTable table;
    table.SetImage(image, &lang);
    ASSERT_TRUE(table.HasImage());
    // Claim-sized work would be 128 KB of values or megabytes of text per slot.
    for (int s : {0, 97, 193}) {
        std::vector<long> numbers;
        wxString text;
        const size_t peak = alloc_meter::peak_of([&] {
            numbers = table.PlayNumbers(s);
            text = table.RowText(s);
        });
        EXPECT_EQ(numbers.size(), 32u);
        EXPECT_LT(peak, 16 * KiB) << "slot " << s;
    }
    const size_t filterPeak = alloc_meter::peak_of([&] { EXPECT_EQ(table.RowsFor(-32768).size(), 194u); });
    EXPECT_LT(filterPeak, 4 * KiB);
}

TEST(ResourceBounds, IdentifyingAVoiceThatClaimsSixtyThousandSamplesAllocatesNothingForThem) {
    const Bytes file = ten_samples_claiming_sixty_thousand();
    const MemorySource src(file.data(), file.size());
    language_list_t catalogue;
    language_t* de = catalogue.append("de");
    *de = language_of(110);
    de->key = "de";
    de->HeaderSize = 1356;
    Identification id;
    const size_t peak = alloc_meter::peak_of([&] { id = identify_header(catalogue, src); });
    EXPECT_TRUE(id.haveHeader);
    EXPECT_EQ(id.header.SampleCount, kClaimedSamples);
    EXPECT_EQ(id.full, nullptr);
    EXPECT_LT(peak, 4 * KiB);
}

// config.ini: a group's texts cost the texts it gives, never the count it claims,
// and languages taking their texts from one group share them.
TEST(ResourceBounds, ConfigIniTextsCostWhatIsGivenNotWhatIsClaimed) {
    std::string claims, aliases = "[Languages/src]\nSampleCount=5000\n";
    for (int g = 0; g < 200; ++g)
        claims += "[Languages/c" + std::to_string(g) + "]\nSampleCount=65536\nSample_65536=last\n";
    for (int n = 1; n <= 5000; ++n) aliases += "Sample_" + std::to_string(1000 + n).substr(1) + "=text\n";
    for (int g = 0; g < 2000; ++g) aliases += "[Languages/a" + std::to_string(g) + "]\nSamples=src\n";
    struct Case {
        const char* name;
        const std::string& text;
        size_t limit;
    } const cases[] = {{"200 groups claiming 65536 samples", claims, 4 * 1024 * KiB},
                       {"2000 groups taking 5000 texts from one", aliases, 8 * 1024 * KiB}};
    for (const Case& c : cases) {
        language_list_t catalogue;
        const size_t peak = alloc_meter::peak_of([&] { load_languages(catalogue, c.text.data(), c.text.size()); });
        EXPECT_LT(peak, c.limit) << c.name;
    }
    language_list_t catalogue;
    load_languages(catalogue, claims.data(), claims.size());
    const language_t* c7 = catalogue.find("c7");
    ASSERT_TRUE(c7);
    EXPECT_EQ(c7->SampleCount, 65536);
    EXPECT_EQ(c7->sample_texts.size(), 65536u);
    EXPECT_EQ(c7->SampleText(65535), "last");
    EXPECT_EQ(c7->SampleText(0), "");
}
