// Changing the language identifier byte of a voice file or header image.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixtures.h"
#include "voice/export.h"
#include "voice/import.h"
#include "voice/lang_id.h"
#include "voice_ops_support.h"

using fixtures::Bytes;
using fixtures::TempDir;
using fixtures::Voice;

namespace {

const char kFailed[] = "Changing language ID... Failed";

language_t language_with_id(int32_t id, const char* name = "Deutsch") {
    language_t lang;
    lang.key = "x";
    lang.Name = name;
    lang.LangId = id;
    return lang;
}

}  // namespace

TEST(ChangeLanguageId, WritesTheLowEightBitsAtByte18AndKeepsEveryOtherByte) {
    struct Case {
        int32_t langId;
        uint8_t written;
    } cases[] = {{7, 7}, {1, 1} /* the id it already has */, {300, 44}, {255, 255}};
    for (const Case& c : cases) {
        TempDir dir;
        Voice v = Voice::German(5);
        v.sentences = {{0, 1}};
        const Bytes original = v.build();
        fixtures::write_file(dir / "v.vpm", original);
        const LangIdResult r = change_language_id(dir / "v.vpm", language_with_id(c.langId, "English (British)"));
        ASSERT_TRUE(r.ok) << r.detail;
        EXPECT_EQ(r.message, "Language ID set to English (British)");
        Bytes expected = original;
        expected[18] = c.written;
        EXPECT_EQ(fixtures::read_file(dir / "v.vpm"), expected) << c.langId;
        EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"v.vpm"});
    }
}

TEST(ChangeLanguageId, WorksOnATargetOfExactly19Bytes) {
    TempDir dir;
    Bytes b(19);
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i + 100);
    fixtures::write_file(dir / "h.bin", b);
    ASSERT_TRUE(change_language_id(dir / "h.bin", language_with_id(3)).ok);
    b[18] = 3;
    EXPECT_EQ(fixtures::read_file(dir / "h.bin"), b);
}

TEST(ChangeLanguageId, OverwritesALeftoverTemporaryFile) {
    TempDir dir;
    const Bytes original = Voice::German(3).image();
    fixtures::write_file(dir / "sample_000.bin", original);
    fixtures::write_file(dir / "sample_000.bin.tmp", Bytes(9000, 0xAB));
    ASSERT_TRUE(change_language_id(dir / "sample_000.bin", language_with_id(44)).ok);
    Bytes expected = original;
    expected[18] = 44;
    EXPECT_EQ(fixtures::read_file(dir / "sample_000.bin"), expected);
    EXPECT_FALSE(fixtures::exists(dir / "sample_000.bin.tmp"));
}

TEST(ChangeLanguageId, AFailureChangesNothingAndLeavesNoTemporaryFile) {
    const Bytes voice = Voice::German(3).build();
    {
        TempDir dir;
        const LangIdResult r = change_language_id(dir / "missing.vpm", language_with_id(3));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, kFailed);
        EXPECT_TRUE(voiceops::list_dir(dir.path()).empty());
    }
    {
        // Too short to have a byte 18 with anything after it.
        TempDir dir;
        const Bytes shortFile(voice.begin(), voice.begin() + 18);
        fixtures::write_file(dir / "v.vpm", shortFile);
        const LangIdResult r = change_language_id(dir / "v.vpm", language_with_id(3));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, kFailed);
        EXPECT_NE(r.detail.find("too short"), wxString::npos) << r.detail;
        EXPECT_EQ(fixtures::read_file(dir / "v.vpm"), shortFile);
        EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"v.vpm"});
    }
    {
        // The temporary file cannot be created: a folder holds its name.
        TempDir dir;
        fixtures::write_file(dir / "v.vpm", voice);
        std::filesystem::create_directory(dir / "v.vpm.tmp");
        const LangIdResult r = change_language_id(dir / "v.vpm", language_with_id(3));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, kFailed);
        EXPECT_EQ(fixtures::read_file(dir / "v.vpm"), voice);
    }
    {
        // The replacement fails: the target refuses to be replaced.
        TempDir dir;
        fixtures::write_file(dir / "v.vpm", voice);
        voiceops::Unwritable locked(dir / "v.vpm");
        if (::geteuid() != 0 || !locked.ok()) GTEST_SKIP() << "needs an immutable file to make the rename fail";
        const LangIdResult r = change_language_id(dir / "v.vpm", language_with_id(3));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, kFailed);
        EXPECT_NE(r.detail.find("cannot replace"), wxString::npos) << r.detail;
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
    const ImportResult imported = import_voice(dir / "v.vpm");
    ASSERT_TRUE(imported.ok()) << imported.detail;
    ASSERT_TRUE(change_language_id(imported.sampleBase + "_000.bin", language_with_id(300)).ok);
    EXPECT_EQ(fixtures::read_file(dir / "v.vpm"), original);  // the voice file itself is not touched
    const ExportResult exported = export_voice(imported.sampleBase, voiceops::language_of(v), dir / "out.vpm");
    ASSERT_TRUE(exported.ok) << exported.detail;
    Bytes expected = original;
    expected[18] = 44;
    EXPECT_EQ(fixtures::read_file(dir / "out.vpm"), expected);
}
