// Changing the language identifier byte of a voice file or header image.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "lang/language.h"
#include "support/fixtures.h"
#include "voice/export.h"
#include "voice/import.h"
#include "voice/lang_id.h"
#include "voice/voice_set.h"
#include "support/voice_ops.h"

using fixtures::Bytes;
using fixtures::TempDir;
using fixtures::Voice;


TEST(ChangeLanguageId, WritesTheLowEightBitsAtByte18AndKeepsEveryOtherByte) {
    for (const uint8_t id : {7, 1 /* the id it already has */, 0, 255}) {
        TempDir dir;
        Voice v = Voice::German(5);
        v.sentences = {{0, 1}};
        const Bytes original = v.build();
        fixtures::write_file(dir / "v.vpm", original);
        const Result r = change_language_id(dir / "v.vpm", id);
        ASSERT_TRUE(r.ok()) << r.message();
        Bytes expected = original;
        expected[18] = id;
        EXPECT_EQ(fixtures::read_file(dir / "v.vpm"), expected) << int(id);
        EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"v.vpm"});
    }
}

// Byte 18 is a language identifier only in a voice that reads as one: anything else
// is refused before a temporary file exists, and stays byte for byte.
TEST(ChangeLanguageId, RefusesWhatIsNoWellFormedVoiceBeforeWriting) {
    Bytes negative = Voice::German(3).build();
    negative[16] = 0xFC;  // header size 0xFFFC: -4 as the signed field it is
    negative[17] = 0xFF;
    Bytes nineteen(19);
    for (size_t i = 0; i < nineteen.size(); ++i) nineteen[i] = uint8_t(i + 100);
    Bytes cutShort = Voice::German(3).build();
    cutShort.resize(cutShort.size() - 10);  // the last sample reaches past the end
    const std::string thesis = "my thesis, chapter one: on the pronunciation of street names";
    struct Case {
        const char* name;
        Bytes bytes;
        bool headerImage;  // changed as a work folder's header image
        const char* says;
    } const cases[] = {
        {"text named .vpm", Bytes(thesis.begin(), thesis.end()), false,
         "not a voice file: file is shorter than its header"},
        {"negative header size", negative, false, "not a voice file: header size 0xFFFC is out of range"},
        {"19 bytes", nineteen, false, "not a voice file"},
        {"voice cut short", cutShort, false, "reaches past the end"},
        {"header image named .vpm", Voice::German(3).image(), false, "does not fit in the file"},
        {"text as a header image", Bytes(thesis.begin(), thesis.end()), true,
         "not a header image: header image is shorter than its header"},
        {"19 bytes as a header image", nineteen, true, "not a header image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string name = c.headerImage ? "sample_000.bin" : "v.vpm";
        fixtures::write_file(dir / name, c.bytes);
        const Result r = c.headerImage ? change_header_image_language_id(dir / name, 3)
                                       : change_language_id(dir / name, 3);
        EXPECT_FALSE(r);
        if (r) continue;
        EXPECT_EQ(r.error().kind(), Failure::Malformed);
        EXPECT_NE(r.message().find(c.says), wxString::npos) << r.message();
        EXPECT_EQ(fixtures::read_file(dir / name), c.bytes);
        EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{name});
    }
}

// "<file>.tmp" may be another run's temporary file, a folder, or a link planted to
// redirect the write: it is left as it is, and the change goes through another name.
TEST(ChangeLanguageId, NeverWritesThroughWhatAlreadyHoldsTheTemporaryName) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> plant;
    } cases[] = {
        {"leftover file", [](const TempDir& d) { fixtures::write_file(d / "sample_000.bin.tmp", Bytes(9000, 0xAB)); }},
        {"folder", [](const TempDir& d) { std::filesystem::create_directory(d / "sample_000.bin.tmp"); }},
        {"link to another file",
         [](const TempDir& d) {
             fixtures::write_text(d / "notes.txt", "precious");
             std::filesystem::create_symlink(d / "notes.txt", d / "sample_000.bin.tmp");
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Bytes original = Voice::German(3).image();
        fixtures::write_file(dir / "sample_000.bin", original);
        c.plant(dir);
        const auto before = voiceops::list_dir(dir.path());
        ASSERT_TRUE(change_header_image_language_id(dir / "sample_000.bin", 44).ok()) << c.name;
        Bytes expected = original;
        expected[18] = 44;
        EXPECT_EQ(fixtures::read_file(dir / "sample_000.bin"), expected) << c.name;
        EXPECT_EQ(voiceops::list_dir(dir.path()), before) << c.name;
        if (fixtures::exists(dir / "notes.txt")) {
            EXPECT_EQ(fixtures::read_text(dir / "notes.txt"), "precious");
        }
    }
}

TEST(ChangeLanguageId, AFailureChangesNothingAndLeavesNoTemporaryFile) {
    const Bytes voice = Voice::German(3).build();
    {
        TempDir dir;
        const Result r = change_language_id(dir / "missing.vpm", 3);
        EXPECT_EQ(r.error().kind(), Failure::CannotOpen);
        EXPECT_TRUE(voiceops::list_dir(dir.path()).empty());
    }
    {
        // Too short to have a byte 18 with anything after it.
        TempDir dir;
        const Bytes shortFile(voice.begin(), voice.begin() + 18);
        fixtures::write_file(dir / "v.vpm", shortFile);
        const Result r = change_language_id(dir / "v.vpm", 3);
        EXPECT_EQ(r.error().kind(), Failure::Malformed);
        EXPECT_NE(r.message().find("too short"), wxString::npos) << r.message();
        EXPECT_EQ(fixtures::read_file(dir / "v.vpm"), shortFile);
        EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"v.vpm"});
    }
    {
        // The disk fills up while the copy is written.
        TempDir dir;
        fixtures::write_file(dir / "v.vpm", voice);
        const int code = voiceops::run_with_file_size_limit(100, [&] {
            const Result r = change_language_id(dir / "v.vpm", 3);
            return r.error().kind() == Failure::CannotWrite && r.error().sysError() == EFBIG ? 0 : 1;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(fixtures::read_file(dir / "v.vpm"), voice);
        EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"v.vpm"});
    }
    {
        // The replacement fails: the target refuses to be replaced.
        TempDir dir;
        fixtures::write_file(dir / "v.vpm", voice);
        voiceops::Unwritable locked(dir / "v.vpm");
        if (::geteuid() != 0 || !locked.ok()) GTEST_SKIP() << "needs an immutable file to make the rename fail";
        const Result r = change_language_id(dir / "v.vpm", 3);
        EXPECT_EQ(r.error().kind(), Failure::CannotWrite);
        EXPECT_EQ(fixtures::read_file(dir / "v.vpm"), voice);
        EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"v.vpm"});
    }
}

// The bytes nobody interprets come through import, a language change of the
// header image, and export; only byte 18 takes the new identifier.
TEST(ChangeLanguageId, ReachesTheVoiceFileThroughTheNextExportWithAllOtherBytesKept) {
    TempDir dir;
    Voice v = Voice::German(6);
    v.sentences = {{0, 5}, {3}};
    const Bytes original = v.build();
    fixtures::write_file(dir / "v.vpm", original);
    wxString base;
    const Result imported = import_voice(dir / "v.vpm", &base);
    ASSERT_TRUE(imported.ok()) << imported.message();
    ASSERT_TRUE(change_header_image_language_id(base + "_000.bin", 44).ok());
    EXPECT_EQ(fixtures::read_file(dir / "v.vpm"), original);  // the voice file itself is not touched
    language_list_t catalogue;
    *catalogue.append("de") = voiceops::language_of(v);
    const Expected<VoiceSet> set = VoiceSet::Load(base, catalogue);
    ASSERT_TRUE(set) << set.message();
    const Result exported = export_voice(*set, dir / "out.vpm");
    ASSERT_TRUE(exported.ok()) << exported.message();
    Bytes expected = original;
    expected[18] = 44;
    EXPECT_EQ(fixtures::read_file(dir / "out.vpm"), expected);
}
