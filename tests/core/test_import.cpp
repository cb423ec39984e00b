// Importing a voice file into its work folder.
#include <gtest/gtest.h>

#include <functional>

#include "support/fixtures.h"
#include "voice/import.h"
#include "voice_ops_support.h"

using fixtures::Bytes;
using fixtures::TempDir;
using fixtures::Voice;

namespace {

const char kImporting[] = "Importing VPM file...";
const char kDone[] = "Importing VPM file... Done";
const char kCannotOpenForWriting[] = "Importing VPM file... Failed (cannot open file for writing)";

// Everything the window sees, in order: status texts and the write bracket.
struct Recorder {
    std::vector<std::string> events;
    ImportObserver observer() {
        ImportObserver o;
        o.status = [this](const wxString& t) { events.push_back("status: " + t.ToStdString()); };
        o.beginWrite = [this] { events.push_back("begin"); };
        o.endWrite = [this] { events.push_back("end"); };
        return o;
    }
};

std::string status(const std::string& text) { return "status: " + text; }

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
    const ImportResult r = import_voice(dir / "German.backup.vpm", rec.observer());
    ASSERT_EQ(r.kind, ImportResult::Done) << r.detail;
    EXPECT_EQ(r.sampleBase, dir / "German.backup/sample");
    EXPECT_EQ(r.message, kDone);
    EXPECT_EQ(rec.events, (std::vector<std::string>{status(kImporting), "begin", "end", status(kDone)}));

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
    const ImportResult r = import_voice(dir / "v.vpm");
    ASSERT_EQ(r.kind, ImportResult::Done) << r.detail;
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
    ASSERT_EQ(import_voice(dir / "v.vpm").kind, ImportResult::Done);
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
        const ImportResult r = import_voice(dir / "v.vpm", rec.observer());
        EXPECT_EQ(r.kind, ImportResult::NotAVoice) << c.name;
        EXPECT_EQ(r.message.find("Importing VPM file... Failed (not a voice file: "), 0u) << c.name << ": " << r.message;
        EXPECT_TRUE(r.message.EndsWith(")")) << r.message;
        EXPECT_EQ(r.message.find('\n'), wxString::npos) << r.message;
        EXPECT_EQ(rec.events, std::vector<std::string>{status(r.message.ToStdString())}) << c.name;
        EXPECT_TRUE(r.sampleBase.empty());
        EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"v.vpm"}) << c.name;
    }
}

TEST(Import, AVoiceFileThatCannotBeReadCreatesNothing) {
    TempDir dir;
    Recorder rec;
    const ImportResult r = import_voice(dir / "missing.vpm", rec.observer());
    EXPECT_EQ(r.kind, ImportResult::CannotRead);
    EXPECT_EQ(r.message, "Importing VPM file... Failed (cannot open file for reading)");
    EXPECT_EQ(rec.events, std::vector<std::string>{status(r.message.ToStdString())});
    EXPECT_TRUE(voiceops::list_dir(dir.path()).empty());
}

TEST(Import, ASampleFileThatCannotBeCreatedStopsTheImportKeepingWhatWasWritten) {
    TempDir dir;
    const Voice v = voice_with_sentences(7);
    fixtures::write_file(dir / "v.vpm", v.build());
    std::filesystem::create_directories(dir / "v/sample_005.wav");  // in the way of sample 5
    Recorder rec;
    const ImportResult r = import_voice(dir / "v.vpm", rec.observer());
    EXPECT_EQ(r.kind, ImportResult::CannotWrite);
    EXPECT_EQ(r.message, kCannotOpenForWriting);
    EXPECT_EQ(r.sampleBase, dir / "v/sample");
    EXPECT_NE(r.detail.find("sample_005.wav"), wxString::npos) << r.detail;
    EXPECT_EQ(rec.events, (std::vector<std::string>{status(kImporting), "begin", status(kCannotOpenForWriting), "end"}));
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
        const ImportResult r = import_voice(dir / "v.vpm");
        EXPECT_EQ(r.kind, ImportResult::CannotWrite);
        EXPECT_EQ(r.message, kCannotOpenForWriting);
        EXPECT_EQ(fixtures::read_text(dir / "v"), "not a folder");
    }
    {
        // The voice lies in a folder that refuses new entries.
        TempDir dir;
        fixtures::write_file(dir / "v.vpm", v.build());
        voiceops::Unwritable locked(dir.path());
        if (!locked.ok()) GTEST_SKIP() << "cannot make a folder refuse writes here";
        const ImportResult r = import_voice(dir / "v.vpm");
        EXPECT_EQ(r.kind, ImportResult::CannotWrite);
        EXPECT_EQ(r.message, kCannotOpenForWriting);
        EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"v.vpm"});
    }
}

TEST(Import, AVoiceNamedOnlyDotVpmWritesNothingOutsideItsFolder) {
    TempDir dir;
    fixtures::write_file(dir / ".vpm", voice_with_sentences(2).build());
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const ImportResult r = import_voice(".vpm");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(r.kind, ImportResult::CannotWrite);
    EXPECT_EQ(r.message, kCannotOpenForWriting);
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
        const ImportResult r = import_voice(dir / "v.vpm");
        if (r.kind != ImportResult::CannotWrite) return 1;
        if (r.message != "Importing VPM file... Failed (cannot write file)") return 2;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fixtures::read_file(dir / "v/sample_000.bin"), v.image());
    EXPECT_FALSE(fixtures::exists(dir / "v/sample_002.wav"));
}
