// Reading the header summary, and refusing malformed voice files and header images.
#include <gtest/gtest.h>

#include <functional>

#include "support/fixtures.h"
#include "io/byte_source.h"
#include "voice/header.h"
#include "voice/names.h"
#include "support/voice_checks.h"

using fixtures::Bytes;
using fixtures::put16;
using fixtures::put32;
using fixtures::Voice;

// The summary takes SampleCount as (first sample offset − 1356) shifted right by 3, in 32-bit
// unsigned arithmetic. For 1000 the difference wraps to 0xFFFFFE9C, and shifting that right by 3
// gives 0x1FFFFFD3.
TEST(HeaderSummary, DerivesSampleCountWithUnsignedSubtractionAndLogicalShift) {
    struct Case {
        uint32_t firstOffset;
        uint32_t expected;
    } cases[] = {
        {2236, 110},         // 1356 + 8 * 110
        {2240, 110},         // remainder 4 dropped
        {2243, 110},         // remainder 7 dropped
        {1356, 0},
        {1000, 0x1FFFFFD3},  // below HeaderSize: wraps, then shifts logically
    };
    // Each case starts from a fresh header of a voice with no samples. Only the first table
    // entry's offset, at byte 1356, is changed.
    for (const Case& c : cases) {
        Bytes b = Voice::German(0).header();
        put32(b, 1356, c.firstOffset);
        VoiceHeader h;
        ASSERT_TRUE(read_header_summary(MemorySource(b.data(), b.size()), h));
        // The other fields are checked on every case to show that a strange offset changes
        // SampleCount alone.
        EXPECT_EQ(h.SampleCount, c.expected) << c.firstOffset;
        EXPECT_EQ(h.HeaderSize, 1356);
        EXPECT_EQ(h.Tatoo, 171057200u);
        EXPECT_EQ(h.LangId, 1);
        EXPECT_EQ(h.Reserved12, 0xA1B2C3D4u);
    }
}

TEST(HeaderSummary, TooShortToGiveEveryValueReadsNothingBeyondTheEnd) {
    Bytes full = Voice::German(3).image();
    // Each cut ends before the four bytes at 1356 that hold the first sample offset. 1359 is one
    // byte short of them, so the summary must fail rather than read past the end.
    for (size_t size : {size_t(0), size_t(18), size_t(1356), size_t(1359)}) {
        VoiceHeader h;
        Bytes cut(full.begin(), full.begin() + size);
        EXPECT_FALSE(read_header_summary(MemorySource(cut.data(), cut.size()), h)) << size;
    }
    // 1360 bytes hold exactly the header and the first offset, which is enough to give SampleCount
    // 3.
    VoiceHeader h;
    Bytes cut(full.begin(), full.begin() + 1360);
    EXPECT_TRUE(read_header_summary(MemorySource(cut.data(), cut.size()), h));
    EXPECT_EQ(h.SampleCount, 3u);
}

// The well-formed build stores its samples back to back right after the table, and sample k is 10
// + k bytes long.
TEST(VoiceFileCheck, AcceptsAWellFormedVoiceAndReadsItsSampleTable) {
    Voice v = Voice::German(5);
    v.sentences = {{0, 1}, {}, {4, 4, 200}};
    Bytes b = v.build();
    VoiceHeader h;
    std::vector<SampleEntry> table;
    wxString reason;
    ASSERT_TRUE(voice_checks::voice_file(MemorySource(b.data(), b.size()), h, &table, &reason)) << reason;
    EXPECT_EQ(h.SampleCount, 5u);
    ASSERT_EQ(table.size(), 5u);
    // The first sample starts after the 1356-byte header and five 8-byte entries: 1356 + 40 =
    // 1396.
    EXPECT_EQ(table[0].offset, 1356u + 40u);
    EXPECT_EQ(table[0].length, 11u);
    // Sample 5 starts after samples 1 to 4: 1396 + 11 + 12 + 13 + 14 = 1446.
    EXPECT_EQ(table[4].offset, 1356u + 40u + 11 + 12 + 13 + 14);
    EXPECT_EQ(table[4].length, 15u);
}

// Each damage hits one field of a fresh five-sample file. The table starts at 1356 with entries of
// 8 bytes, offset then length, and sentence i keeps a 16-bit count at 20 + 4(i−1) and a 16-bit
// list offset right after it.
TEST(VoiceFileCheck, RefusesMalformedFilesWithAReasonNamingTheFault) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* reasonHas;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "too short"},
        {"18 bytes", [](Bytes& b) { b.resize(18); }, "too short"},
        {"negative header size", [](Bytes& b) { put16(b, 16, 0x8000); }, "out of range"},
        {"header size below 796", [](Bytes& b) { put16(b, 16, 795); }, "below 796"},
        {"shorter than header + 8", [](Bytes& b) { b.resize(1363); }, "shorter than its header"},
        {"first offset inside header", [](Bytes& b) { put32(b, 1356, 1360); }, "first sample offset"},
        {"table does not fit", [](Bytes& b) { put32(b, 1356, 1356 + 8 * 60000); }, "does not fit"},
        {"sample past the end", [](Bytes& b) { put32(b, 1356 + 8 * 2 + 4, 1000); }, "sample 3"},
        {"sample offset past the end", [](Bytes& b) { put32(b, 1356 + 8 * 4, 0xFFFFFFF0u); }, "sample 5"},
        // The last sample (15 bytes) ends exactly at the end of the file: one byte more is past it.
        {"last sample one byte past the end", [](Bytes& b) { put32(b, 1356 + 8 * 4 + 4, 16); }, "sample 5"},
        {"sample starting at the end", [](Bytes& b) { put32(b, 1356 + 8 * 4, uint32_t(b.size())); }, "sample 5"},
        // Sample data start after the table (here at 1396); a sparse file reads as
        // zero entries, which must not pass as empty samples.
        {"empty sample at offset 0", [](Bytes& b) { put32(b, 1356 + 8, 0); put32(b, 1356 + 12, 0); },
         "sample 2 (offset 0, length 0) lies inside the header"},
        {"sample inside the header", [](Bytes& b) { put32(b, 1356 + 8 * 2, 100); }, "sample 3 (offset 100"},
        {"sample inside the table", [](Bytes& b) { put32(b, 1356 + 8 * 4, 1395); put32(b, 1356 + 8 * 4 + 4, 1); },
         "sample 5 (offset 1395"},
        {"offset + length wraps", [](Bytes& b) {
             // 1400 + 0xFFFFFFF0 overflows 32 bits and would come out as 1384, so the check must
             // not trust the wrapped sum.
             put32(b, 1356 + 8, 1400);
             put32(b, 1356 + 12, 0xFFFFFFF0u);
         }, "sample 2"},
        {"sentence list outside header", [](Bytes& b) {
             // Sentence 8 gets 3 entries at 1352. As the next test shows, 2 entries there end
             // exactly at 1356, so 3 run past the header.
             put16(b, 20 + 4 * 7, 3);
             put16(b, 22 + 4 * 7, 1352);
         }, "sentence 8"},
        {"sentence list offset past header", [](Bytes& b) {
             // Sentence 1's list starts at 60000, far beyond the 1356-byte header.
             put16(b, 20, 1);
             put16(b, 22, 60000);
         }, "sentence 1"},
    };
    for (const Case& c : cases) {
        Bytes b = Voice::German(5).build();
        c.damage(b);
        VoiceHeader h;
        std::vector<SampleEntry> table;
        wxString reason;
        // Besides being refused, each file must give a reason that names the fault and stays on
        // one line, so it fits a status line.
        EXPECT_FALSE(voice_checks::voice_file(MemorySource(b.data(), b.size()), h, &table, &reason)) << c.name;
        EXPECT_NE(reason.find(c.reasonHas), wxString::npos) << c.name << ": " << reason;
        EXPECT_EQ(reason.find('\n'), wxString::npos) << c.name;
    }
}

// Two entries at 1352 end at exactly 1356, the header size. The end bound is inclusive, and with
// three entries the same list is refused above.
TEST(VoiceFileCheck, ASentenceListEndingExactlyAtTheHeaderEndIsInside) {
    Bytes b = Voice::German(2).build();
    put16(b, 20, 2);
    put16(b, 22, 1352);
    VoiceHeader h;
    wxString reason;
    // A null table pointer is accepted when only the verdict and the header are wanted.
    EXPECT_TRUE(voice_checks::voice_file(MemorySource(b.data(), b.size()), h, nullptr, &reason)) << reason;
}

// An empty sample may sit at the table's end or at the file's end. Only an empty sample at offset
// 0, inside the header, is refused.
TEST(VoiceFileCheck, EmptySamplesRightAfterTheTableOrAtTheEndAreInside) {
    Voice v = Voice::German(3);
    v.samples[0].clear();  // starts and ends where the table ends
    Bytes b = v.build();
    put32(b, 1356 + 8 * 2, uint32_t(b.size()));  // sample 3: empty, at the very end
    put32(b, 1356 + 8 * 2 + 4, 0);
    VoiceHeader h;
    std::vector<SampleEntry> table;
    wxString reason;
    ASSERT_TRUE(voice_checks::voice_file(MemorySource(b.data(), b.size()), h, &table, &reason)) << reason;
    ASSERT_EQ(table.size(), 3u);
    // With three entries the table ends at 1356 + 24 = 1380, where the emptied sample 1 starts.
    EXPECT_EQ(table[0].offset, 1356u + 24u);
    EXPECT_EQ(table[2].offset, uint32_t(b.size()));
}

// A header image is checked without samples. 1300 bytes is below its own 1356-byte header size.
TEST(HeaderImageCheck, AcceptsAnImportedImageAndRefusesAShortOne) {
    Voice v = Voice::German(110);
    Bytes img = v.image();
    VoiceHeader h;
    wxString reason;
    ASSERT_TRUE(voice_checks::header_image(MemorySource(img.data(), img.size()), h, &reason)) << reason;
    EXPECT_EQ(h.SampleCount, 110u);
    img.resize(1300);
    EXPECT_FALSE(voice_checks::header_image(MemorySource(img.data(), img.size()), h, &reason));
    EXPECT_NE(reason.find("shorter than its header"), wxString::npos) << reason;
}

// FileSource reads little-endian and refuses any range that does not lie wholly inside the file.
TEST(FileSource, ReadsAFileAndRefusesRangesPastItsEnd) {
    fixtures::TempDir dir;
    fixtures::write_file(dir / "f.bin", Bytes{1, 2, 3, 4, 5});
    auto opened = FileSource::Open(dir / "f.bin");
    ASSERT_TRUE(opened);
    const auto& src = *opened;
    EXPECT_EQ(src->size(), 5u);
    uint32_t v = 0;
    EXPECT_TRUE(src->u32(1, v));
    // Bytes 2, 3, 4 and 5 at offset 1 read back as 0x05040302.
    EXPECT_EQ(v, 0x05040302u);
    // Offset 2 would need a sixth byte, so the read is refused instead of giving a short value.
    EXPECT_FALSE(src->u32(2, v));
    // An offset near the 64-bit limit must be refused even though offset plus length wraps.
    EXPECT_FALSE(src->read_at(UINT64_MAX, &v, 1));
    EXPECT_FALSE(FileSource::Open(dir / "missing.bin"));
}

TEST(Names, FormedFromTheSampleBasePath) {
    // Only the final ".vpm" is stripped, so "German.backup" keeps its inner dot.
    EXPECT_EQ(work_folder_of("D:\\voices\\German.vpm"), "D:\\voices\\German");
    EXPECT_EQ(work_folder_of("/v/German.backup.vpm"), "/v/German.backup");
    const wxString base = sample_base_of_folder("D:\\voices\\German");
    // The base is always joined with '/', even under a backslash folder.
    EXPECT_EQ(base, "D:\\voices\\German/sample");
    EXPECT_EQ(header_image_path(base), "D:\\voices\\German/sample_000.bin");
    EXPECT_EQ(sample_file_path("/a/sample", 1), "/a/sample_001.wav");
    EXPECT_EQ(sample_file_path("/a/sample", 7), "/a/sample_007.wav");
    // Numbers are padded to three digits; 1000 simply takes four.
    EXPECT_EQ(sample_file_path("/a/sample", 1000), "/a/sample_1000.wav");
    EXPECT_EQ(language_description_path("/a/sample"), "/a/sample_langdesc.ini");
}

// Save as proposes "<voice>-custom.vpm" beside the work folder.
TEST(Names, CustomVoiceBesideTheWorkFolder) {
    // The folder holding "sample" gives the voice name, and the proposal sits in that folder's
    // parent. A base with no folder above gives an empty string.
    EXPECT_EQ(custom_voice_path("/v/German/sample"), "/v/German-custom.vpm");
    EXPECT_EQ(custom_voice_path("/v/My Voice.old/sample"), "/v/My Voice.old-custom.vpm");
    EXPECT_EQ(custom_voice_path("/sample"), "");
    EXPECT_EQ(custom_voice_path("sample"), "");
}

// An extracted name needs an underscore and exactly three digits before the extension. The
// extension's case is ignored, but the base keeps its case.
TEST(Names, SampleBaseOfAnExtractedFile) {
    struct Case {
        const char* path;
        bool ok;
        const char* base;
    } cases[] = {
        {"/v/German/sample_012.wav", true, "/v/German/sample"},
        {"/v/German/sample_000.bin", true, "/v/German/sample"},
        {"/v/German/SAMPLE_005.BIN", true, "/v/German/SAMPLE"},
        {"/v/foo_007.wav", true, "/v/foo"},
        {"/v/foo_07.wav", false, ""},
        {"/v/foo.wav", false, ""},
        {"/v/foo_0a7.wav", false, ""},
        {"/v/fooX007.wav", false, ""},
        {"_12.wav", false, ""},
    };
    for (const Case& c : cases) {
        wxString base;
        EXPECT_EQ(sample_base_of_extracted(c.path, base), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(base, c.base) << c.path;
        }
    }
    // has_extension ignores case, and a name shorter than the extension is refused.
    EXPECT_TRUE(has_extension("/v/VOICE.VPM", ".vpm"));
    EXPECT_FALSE(has_extension("/v/notes.txt", ".vpm"));
    EXPECT_FALSE(has_extension("pm", ".vpm"));
}
