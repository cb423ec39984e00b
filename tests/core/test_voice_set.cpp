// The voice set: whatever the user names (the voice file, its work folder, the header
// image, a sample file) opens the same set, read and identified without writing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "lang/builtin_table.h"
#include "lang/language.h"
#include "support/fixtures.h"
#include "support/voice_sets.h"
#include "support/voice_ops.h"
#include "voice/voice_set.h"

using fixtures::Bytes;
using fixtures::TempDir;

namespace {

using voice_sets::builtin;

// A German voice file and the work folder an extract makes of it.
fixtures::Voice german_in(const TempDir& dir) {
    // The third sentence lists index 41; PlayNumbers gives it back as sample 42, one-based.
    fixtures::Voice v = fixtures::Voice::German(110);
    v.sentences = {{0, 1}, {}, {41}};
    fixtures::write_file(dir / "German.vpm", v.build());
    std::filesystem::create_directory(dir / "German");
    // The work folder holds the header image as sample_000.bin and sample k as sample_k.wav, with
    // k in three digits.
    fixtures::write_file(dir / "German/sample_000.bin", v.image());
    for (size_t k = 1; k <= v.samples.size(); ++k)
        fixtures::write_file(dir / wxString::Format("German/sample_%03zu.wav", k).ToStdString(), v.samples[k - 1]);
    return v;
}

}  // namespace

// Every name is resolved by one rule. A voice file maps to its same-named folder, whose case is
// kept. A folder or an extracted file maps to that folder, and the extension's case does not
// matter for either. Any other file is refused.
TEST(VoiceSet, WhatAFileNameNamesByOneRule) {
    TempDir dir;
    std::filesystem::create_directory(dir / "German");
    const struct {
        std::string file;
        std::string base;  // empty: refused
        const char* why;
    } cases[] = {
        {dir / "German.vpm", dir / "German/sample", ""},
        {dir / "GERMAN.VPM", dir / "GERMAN/sample", ""},
        {dir / "German", dir / "German/sample", ""},
        {dir / "German/", dir / "German/sample", ""},
        {dir / "German/sample_000.bin", dir / "German/sample", ""},
        {dir / "German/sample_042.wav", dir / "German/sample", ""},
        {dir / "German/sample_042.WAV", dir / "German/sample", ""},
        {dir / ".vpm", "", "names no work folder"},
        {dir / "notes.txt", "", "neither a .vpm voice file nor a file of a work folder"},
        {dir / "German/sample_042.flac", "", "neither"},
        {dir / "German/take.wav", "", "neither"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Expected<wxString> base = sample_base_named_by(wxString::FromUTF8(c.file));
        if (c.base.empty()) {
            ASSERT_FALSE(base);
            // A refusal is a Refused failure whose one-line message says why.
            EXPECT_EQ(base.error().kind(), Failure::Refused);
            EXPECT_NE(base.message().find(c.why), std::string::npos) << base.message();
            EXPECT_EQ(base.message().find('\n'), std::string::npos);
        } else {
            ASSERT_TRUE(base) << base.message();
            EXPECT_EQ(*base, wxString::FromUTF8(c.base));
        }
    }
}

TEST(VoiceSet, EveryNameOfASetOpensTheSameSetAndWritesNothing) {
    TempDir dir;
    const fixtures::Voice v = german_in(dir);
    // The folder is listed before and after all four opens, to show that opening writes nothing
    // there.
    const auto before = voiceops::list_dir(dir / "German");
    for (const std::string& file : {dir / "German.vpm", dir / "German", dir / "German/sample_000.bin",
                                    dir / "German/sample_042.wav"}) {
        SCOPED_TRACE(file);
        const Expected<VoiceSet> set = VoiceSet::Open(wxString::FromUTF8(file), builtin());
        ASSERT_TRUE(set) << set.message();
        EXPECT_EQ(set->SampleBase(), wxString::FromUTF8(dir / "German/sample"));
        EXPECT_EQ(set->WorkFolder(), wxString::FromUTF8(dir / "German"));
        EXPECT_EQ(set->SampleCount(), 110);
        EXPECT_EQ(set->SamplePath(42), wxString::FromUTF8(dir / "German/sample_042.wav"));
        ASSERT_NE(set->Language(), nullptr);
        EXPECT_EQ(set->Language()->key, "de");
        ASSERT_NE(set->LangIdLanguage(), nullptr);
        EXPECT_EQ(set->LangIdLanguage()->key, "de");
        EXPECT_EQ(set->OriginalVoicePath(), wxString::FromUTF8(dir / "German.vpm"));
        // Each way in yields the same image bytes that the voice file's build produced.
        EXPECT_EQ(set->Image(), v.image());
        EXPECT_EQ(set->Sentences().PlayNumbers(2), (std::vector<long>{42}));
    }
    EXPECT_EQ(voiceops::list_dir(dir / "German"), before);

    // Without its voice file the set still opens; there is nothing to revert from.
    std::filesystem::remove(dir / "German.vpm");
    const Expected<VoiceSet> alone = VoiceSet::Open(wxString::FromUTF8(dir / "German"), builtin());
    ASSERT_TRUE(alone);
    EXPECT_TRUE(alone->OriginalVoicePath().empty());
}

// An unknown voice is opened, not identified, and gets no description file from
// opening: that is the window's load's to write.
TEST(VoiceSet, AnUnknownVoiceOpensWithoutALanguage) {
    TempDir dir;
    german_in(dir);
    Bytes image = fixtures::read_file(dir / "German/sample_000.bin");
    // With both the stamp and byte 18 changed, neither Language nor LangIdLanguage finds a match,
    // yet the set still opens with all 110 samples.
    fixtures::put32(image, 8, 123456789);  // a stamp no language has
    image[18] = 50;
    fixtures::write_file(dir / "German/sample_000.bin", image);
    const Expected<VoiceSet> set = VoiceSet::Open(wxString::FromUTF8(dir / "German"), builtin());
    ASSERT_TRUE(set) << set.message();
    EXPECT_EQ(set->Language(), nullptr);
    EXPECT_EQ(set->LangIdLanguage(), nullptr);
    EXPECT_EQ(set->SampleCount(), 110);
    // Opening does not write the description file; the window's load writes it.
    EXPECT_FALSE(fixtures::exists(dir / "German/sample_langdesc.ini"));
}

// Every case opens through a sample file, so the refusal comes from the header image. A missing
// file or a FIFO fails as CannotOpen, and bad contents fail as Malformed.
TEST(VoiceSet, AHeaderImageThatCannotServeIsRefusedInOneLine) {
    const struct {
        const char* name;
        void (*damage)(const std::string& image);
        Failure kind;
        const char* says;
    } cases[] = {
        {"missing", [](const std::string& p) { std::filesystem::remove(p); }, Failure::CannotOpen,
         "cannot open the header image: No such file"},
        {"a FIFO", [](const std::string& p) { std::filesystem::remove(p); ::mkfifo(p.c_str(), 0644); },
         Failure::CannotOpen, "not a regular file (a FIFO)"},
        {"too short",
         [](const std::string& p) {
             Bytes b = fixtures::read_file(p);
             b.resize(1300);
             fixtures::write_file(p, b);
         },
         Failure::Malformed,
         "sample_000.bin: header image is shorter than its header"},
        {"claims more samples than sentences can name",
         [](const std::string& p) {
             Bytes b = fixtures::read_file(p);
             // The first offset implies 70000 samples, a count this check refuses.
             fixtures::put32(b, 1356, 1356 + 8 * 70000);
             fixtures::write_file(p, b);
         },
         Failure::Malformed, "claims 70000 samples"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages a fresh folder so that the cases do not affect one another.
        TempDir dir;
        german_in(dir);
        c.damage(dir / "German/sample_000.bin");
        const Expected<VoiceSet> set = VoiceSet::Open(wxString::FromUTF8(dir / "German/sample_001.wav"), builtin());
        ASSERT_FALSE(set);
        EXPECT_EQ(set.error().kind(), c.kind);
        EXPECT_NE(set.message().find(c.says), std::string::npos) << set.message();
        EXPECT_EQ(set.message().find('\n'), std::string::npos);
    }
}
