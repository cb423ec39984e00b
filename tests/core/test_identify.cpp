// Identifying a voice against the catalogue, and the language description file.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <wx/fileconf.h>
#include <wx/mstream.h>

#include "lang/builtin_table.h"
#include "voice/identify.h"
#include "lang/language.h"
#include "support/fixtures.h"
#include "support/voice_sets.h"
#include "support/voice_ops.h"
#include "io/byte_source.h"
#include "voice/voice_set.h"

using fixtures::Bytes;
using fixtures::Voice;

namespace {

using voice_sets::builtin;

// A header image with the given values; `sampleCount` sets the offset of sample-table entry 0.
Bytes image(int16_t headerSize, uint32_t tatoo, uint8_t langId, uint32_t sampleCount, uint32_t extra = 0) {
    Voice v;
    v.headerSize = headerSize;
    v.tatoo = tatoo;
    v.langId = langId;
    Bytes b = v.header();
    fixtures::put32(b, size_t(headerSize), uint32_t(headerSize) + 8 * sampleCount + extra);
    fixtures::put32(b, size_t(headerSize) + 4, 100);
    return b;
}

// What loading a work folder whose header image is `img` finds, and the outcome of
// the description a load writes for an unknown voice.
struct Loaded {
    bool opened = false;
    const language_t* full = nullptr;
    const language_t* langId = nullptr;
    Result described;
};
Loaded load_image(const std::string& base, const Bytes& img) {
    fixtures::write_file(base + "_000.bin", img);
    Loaded loaded;
    Expected<VoiceSet> set = VoiceSet::Load(wxString::FromUTF8(base), builtin());
    if (!set) return loaded;
    loaded.opened = true;
    loaded.full = set->Language();
    loaded.langId = set->LangIdLanguage();
    loaded.described = describe_unknown_voice(*set);
    return loaded;
}

std::string key_of(const language_t* r) { return r ? r->key.ToStdString() : "none"; }

const std::string kUnknownVoiceDescription =
    "[Languages]\n"
    "[Languages/la_na]\n"
    "Name=Language name\n"
    "LangId=50\n"
    "HeaderSize=1300\n"
    "Tatoo=123456789\n"
    "SampleCount=100\n";

}  // namespace

TEST(IdentifyVoice, FullMatchAndLangIdMatchAreIndependentAndTheLastRecordWins) {
    struct Case {
        const char* name;
        Bytes img;
        const char* full;
        const char* langId;
    } const cases[] = {
        {"German", image(1356, 171057200, 1, 110), "de", "de"},
        {"German, remainder 7 in the table offset", image(1356, 171057200, 1, 110, 7), "de", "de"},
        {"British: two records have LangId 14", image(1328, 188364848, 14, 110), "en_gb", "en_gb_2"},
        {"British 2 through its alias's count", image(1384, 169871664, 14, 116), "en_gb_2", "en_gb_2"},
        {"German with LangId changed to 0", image(1356, 171057200, 0, 110), "de", "en_us"},
        {"German with a LangId nobody has", image(1356, 171057200, 16, 110), "de", "none"},
        {"German header and stamp, other sample count", image(1356, 171057200, 1, 109), "none", "de"},
        {"unknown voice", image(1300, 123456789, 50, 100), "none", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::TempDir dir;
        const Loaded loaded = load_image(dir / "sample", c.img);
        ASSERT_TRUE(loaded.opened);
        const language_t* full = loaded.full;
        const language_t* langId = loaded.langId;
        EXPECT_EQ(key_of(full), c.full);
        EXPECT_EQ(key_of(langId), c.langId);
        // The description file is written exactly when there is no full match.
        EXPECT_EQ(fixtures::exists(dir / "sample_langdesc.ini"), full == nullptr);

        // The pure matcher gives the same answers.
        const Identification pure = identify_header(builtin(), MemorySource(c.img.data(), c.img.size()));
        EXPECT_TRUE(pure.haveHeader);
        EXPECT_EQ(pure.full, full);
        EXPECT_EQ(pure.langId, langId);
    }
}

TEST(IdentifyVoice, WithoutFullMatchWritesExactlyTheFiveEntriesReplacingAnOldFile) {
    fixtures::TempDir dir;
    fixtures::write_text(dir / "sample_langdesc.ini", "[Languages/old]\nName=stale and much longer than the new\n");
    const Bytes img = image(1300, 123456789, 50, 100);
    EXPECT_EQ(load_image(dir / "sample", img).full, nullptr);
    EXPECT_EQ(fixtures::read_text(dir / "sample_langdesc.ini"), kUnknownVoiceDescription);
    // Nothing else is left in the folder (no temporary file).
    EXPECT_EQ(voiceops::list_dir(dir.path()), (std::set<std::string>{"sample_000.bin", "sample_langdesc.ini"}));
}

TEST(IdentifyVoice, DescriptionWritesALargeStampNegativeAndReadsBackToAFullMatch) {
    VoiceHeader h;
    h.HeaderSize = 1320;
    h.Tatoo = 0xF0000001u;
    h.LangId = 255;
    h.SampleCount = 7;
    const std::string text = language_description_text(h);
    EXPECT_EQ(text,
              "[Languages]\n[Languages/la_na]\nName=Language name\nLangId=255\nHeaderSize=1320\n"
              "Tatoo=-268435455\nSampleCount=7\n");

    // Copied into config.ini, the group makes the same voice a full match.
    language_list_t catalogue;
    load_builtin_languages(catalogue);
    load_languages(catalogue, text.data(), text.size());
    const Identification id = match_voice(catalogue, h);
    EXPECT_EQ(key_of(id.full), "la_na");
    EXPECT_EQ(key_of(id.langId), "la_na");
}

TEST(IdentifyVoice, AShortImageMatchesNothingAndWritesNothing) {
    const Bytes whole = image(1356, 171057200, 1, 110);
    for (size_t size : {size_t(0), size_t(18), size_t(19), size_t(1356), size_t(1359)}) {
        SCOPED_TRACE(size);
        fixtures::TempDir dir;
        // An exact-size copy, so a read past its end is a fault the sanitizers see.
        auto cut = std::make_unique<uint8_t[]>(size + 1);
        const Bytes head(whole.data(), whole.data() + size);
        if (size > 0) std::memcpy(cut.get(), head.data(), size);
        MemorySource src(cut.get(), size);
        EXPECT_FALSE(load_image(dir / "sample", head).opened);
        EXPECT_FALSE(fixtures::exists(dir / "sample_langdesc.ini"));
        EXPECT_FALSE(identify_header(builtin(), src).haveHeader);
    }
    // A negative HeaderSize (0x8000 or more) cannot give a table offset either.
    Bytes negative = whole;
    fixtures::put16(negative, 16, 0x8000);
    EXPECT_FALSE(identify_header(builtin(), MemorySource(negative.data(), negative.size())).haveHeader);
}

// The answers stand; the failed write is handed back, to be said, not dropped.
TEST(IdentifyVoice, AnUnwritableDescriptionStillGivesTheAnswersAndSaysWhy) {
    fixtures::TempDir dir;
    // A folder where the description goes: it cannot be written.
    std::filesystem::create_directory(dir / "sample_langdesc.ini");
    const Loaded unknown = load_image(dir / "sample", image(1300, 123456789, 1, 100));
    EXPECT_EQ(unknown.full, nullptr);
    EXPECT_EQ(key_of(unknown.langId), "de");
    ASSERT_FALSE(unknown.described.ok());
    EXPECT_NE(unknown.described.message().find("sample_langdesc.ini"), std::string::npos)
        << unknown.described.message();
    EXPECT_FALSE(write_language_description(dir / "missing/sample_langdesc.ini", VoiceHeader()));

    // A known voice writes nothing, and that is no failure.
    const Loaded known = load_image(dir / "sample", image(1356, 171057200, 1, 110));
    EXPECT_NE(known.full, nullptr);
    EXPECT_TRUE(known.described.ok());
}

// The description file lives in a work folder: a link found there is replaced,
// never written through to the file it names.
TEST(IdentifyVoice, TheDescriptionReplacesALink) {
    fixtures::TempDir dir;
    fixtures::write_text(dir / "other.txt", "precious");
    std::filesystem::create_symlink(dir / "other.txt", dir / "sample_langdesc.ini");
    const Result described = load_image(dir / "sample", image(1300, 123456789, 50, 100)).described;
    ASSERT_TRUE(described.ok()) << described.message();
    EXPECT_EQ(fixtures::read_text(dir / "other.txt"), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "sample_langdesc.ini"));
    EXPECT_EQ(fixtures::read_text(dir / "sample_langdesc.ini"), kUnknownVoiceDescription);
}
