// Importing a voice file into its work folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "support/fixtures.h"
#include "voice/import.h"
#include "support/voice_ops.h"

using fixtures::Bytes;
using fixtures::TempDir;
using fixtures::Voice;

namespace {

// Everything the window sees, in order: the start and the write bracket.
struct Recorder {
    std::vector<std::string> events;
    ImportObserver observer() {
        ImportObserver o;
        o.started = [this] { events.push_back("started"); };
        o.beginWrite = [this] { events.push_back("begin"); };
        o.endWrite = [this] { events.push_back("end"); };
        return o;
    }
};

Voice voice_with_sentences(size_t samples) {
    Voice v = Voice::German(samples);
    v.sentences = {{0, 1}, {}, {2, 0}};
    return v;
}

}  // namespace

TEST(Import, SplitsAVoiceIntoItsHeaderImageAndOneFilePerSample) {
    TempDir dir;
    const Voice v = voice_with_sentences(5);
    // Only the last "." ends the work folder's name.
    fixtures::write_file(dir / "German.backup.vpm", v.build());
    Recorder rec;
    wxString base;
    const Result r = import_voice(dir / "German.backup.vpm", &base, rec.observer());
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(base, dir / "German.backup/sample");
    EXPECT_EQ(rec.events, (std::vector<std::string>{"started", "begin", "end"}));

    const Bytes image = fixtures::read_file(dir / "German.backup/sample_000.bin");
    EXPECT_EQ(image.size(), 1364u);
    EXPECT_EQ(image, v.image());
    for (size_t n = 1; n <= 5; ++n)
        EXPECT_EQ(fixtures::read_file(wxString::Format("%s/German.backup/sample_%03zu.wav", dir.path(), n).ToStdString()),
                  v.samples[n - 1])
            << n;
    EXPECT_EQ(voiceops::list_dir(dir / "German.backup"),
              (std::set<std::string>{"sample_000.bin", "sample_001.wav", "sample_002.wav", "sample_003.wav",
                                     "sample_004.wav", "sample_005.wav"}));
}

TEST(Import, TakesEachSampleFromItsOwnOffsetAndLength) {
    TempDir dir;
    Voice v = voice_with_sentences(6);
    v.samples[3].clear();  // an empty sample gives an empty file
    fixtures::write_file(dir / "v.vpm", voiceops::scrambled(v));
    const Result r = import_voice(dir / "v.vpm");
    ASSERT_TRUE(r.ok()) << r.message();
    for (size_t n = 1; n <= 6; ++n) {
        const std::string path = wxString::Format("%s/v/sample_%03zu.wav", dir.path(), n).ToStdString();
        ASSERT_TRUE(fixtures::exists(path)) << n;
        EXPECT_EQ(fixtures::read_file(path), v.samples[n - 1]) << n;
    }
}

TEST(Import, ReusesTheWorkFolderOverwritingItsFilesAndLeavingTheOthers) {
    TempDir dir;
    std::filesystem::create_directory(dir / "v");
    const Bytes junk(5000, 0x77);
    for (const char* name : {"sample_000.bin", "sample_002.wav", "sample_006.wav", "sample_1000.wav", "notes.txt"})
        fixtures::write_file(dir / "v" + "/" + name, junk);
    const Voice v = voice_with_sentences(5);
    fixtures::write_file(dir / "v.vpm", v.build());
    ASSERT_TRUE(import_voice(dir / "v.vpm").ok());
    EXPECT_EQ(fixtures::read_file(dir / "v/sample_000.bin"), v.image());
    EXPECT_EQ(fixtures::read_file(dir / "v/sample_002.wav"), v.samples[1]);
    for (const char* name : {"sample_006.wav", "sample_1000.wav", "notes.txt"})
        EXPECT_EQ(fixtures::read_file(dir / "v" + "/" + name), junk) << name;
}

TEST(Import, RefusesAMalformedVoiceBeforeCreatingAnything) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"too short", [](Bytes& b) { b.resize(12); }},
        {"negative header size", [](Bytes& b) { fixtures::put16(b, 16, 0x8001); }},
        {"first sample offset inside the header", [](Bytes& b) { fixtures::put32(b, 1356, 1000); }},
        {"sample past the end", [](Bytes& b) { b.resize(b.size() - 1); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Bytes b = voice_with_sentences(5).build();
        c.damage(b);
        fixtures::write_file(dir / "v.vpm", b);
        Recorder rec;
        wxString base;
        const Result r = import_voice(dir / "v.vpm", &base, rec.observer());
        EXPECT_EQ(r.kind(), Failure::Malformed) << c.name;
        EXPECT_EQ(r.detail().find("not a voice file: "), 0u) << c.name << ": " << r.detail();
        EXPECT_EQ(r.message().find('\n'), wxString::npos) << r.message();
        EXPECT_TRUE(rec.events.empty()) << c.name;
        EXPECT_TRUE(base.empty());
        EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"v.vpm"}) << c.name;
    }
}

TEST(Import, AVoiceFileThatCannotBeReadCreatesNothing) {
    TempDir dir;
    Recorder rec;
    const Result r = import_voice(dir / "missing.vpm", nullptr, rec.observer());
    EXPECT_EQ(r.kind(), Failure::CannotOpen);
    EXPECT_EQ(r.sysError(), ENOENT);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(voiceops::list_dir(dir.path()).empty());
}

TEST(Import, ASampleFileThatCannotBeCreatedStopsTheImportKeepingWhatWasWritten) {
    TempDir dir;
    const Voice v = voice_with_sentences(7);
    fixtures::write_file(dir / "v.vpm", v.build());
    std::filesystem::create_directories(dir / "v/sample_005.wav");  // in the way of sample 5
    Recorder rec;
    wxString base;
    const Result r = import_voice(dir / "v.vpm", &base, rec.observer());
    EXPECT_EQ(r.kind(), Failure::CannotCreate);
    EXPECT_EQ(base, dir / "v/sample");
    EXPECT_NE(r.message().find("sample_005.wav"), wxString::npos) << r.message();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"started", "begin", "end"}));
    EXPECT_EQ(fixtures::read_file(dir / "v/sample_000.bin"), v.image());
    for (size_t n = 1; n <= 4; ++n)
        EXPECT_EQ(fixtures::read_file(wxString::Format("%s/v/sample_%03zu.wav", dir.path(), n).ToStdString()),
                  v.samples[n - 1]);
    EXPECT_FALSE(fixtures::exists(dir / "v/sample_006.wav"));
}

TEST(Import, AWorkFolderThatCannotBeCreatedFailsAtTheHeaderImage) {
    const Voice v = voice_with_sentences(3);
    {
        // A file already holds the work folder's name.
        TempDir dir;
        fixtures::write_file(dir / "v.vpm", v.build());
        fixtures::write_text(dir / "v", "not a folder");
        const Result r = import_voice(dir / "v.vpm");
        EXPECT_EQ(r.kind(), Failure::CannotCreate);
        EXPECT_EQ(fixtures::read_text(dir / "v"), "not a folder");
    }
    {
        // The voice lies in a folder that refuses new entries.
        TempDir dir;
        fixtures::write_file(dir / "v.vpm", v.build());
        voiceops::Unwritable locked(dir.path());
        if (!locked.ok()) GTEST_SKIP() << "cannot make a folder refuse writes here";
        const Result r = import_voice(dir / "v.vpm");
        EXPECT_EQ(r.kind(), Failure::CannotCreate);
        EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"v.vpm"});
    }
}

TEST(Import, AVoiceNamedOnlyDotVpmWritesNothingOutsideItsFolder) {
    TempDir dir;
    fixtures::write_file(dir / ".vpm", voice_with_sentences(2).build());
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const Result r = import_voice(".vpm");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(r.kind(), Failure::CannotCreate);
    EXPECT_FALSE(fixtures::exists("/sample_000.bin"));
    EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{".vpm"});
}

TEST(Import, ADiskFillingUpIsReportedAsAFailure) {
    TempDir dir;
    Voice v = Voice::German(4);
    for (Bytes& s : v.samples) s.resize(6000, 0x42);
    fixtures::write_file(dir / "v.vpm", v.build());
    // Files may grow to 4000 bytes: the header image fits, sample 1 does not.
    const int code = voiceops::run_with_file_size_limit(4000, [&] {
        const Result r = import_voice(dir / "v.vpm");
        if (r.kind() != Failure::CannotWrite) return 1;
        if (r.sysError() != EFBIG) return 2;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fixtures::read_file(dir / "v/sample_000.bin"), v.image());
    EXPECT_FALSE(fixtures::exists(dir / "v/sample_002.wav"));
}
