// Importing a voice file into its work folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "support/fixtures.h"
#include "voice/import.h"
#include "support/voice_ops.h"

using fixtures::Bytes;
using fixtures::TempDir;
using fixtures::Voice;

namespace {

ino_t inode_of(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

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

// Opening a voice again over its work folder: a file that already holds its bytes
// stays the file it is; one that differs (an edit, the same size or not) or that
// is a second name of another file is written anew.
TEST(Import, AgainOverItsFolderRewritesOnlyTheFilesThatDiffer) {
    TempDir dir;
    const Voice v = voice_with_sentences(5);
    fixtures::write_file(dir / "v.vpm", v.build());
    ASSERT_TRUE(import_voice(dir / "v.vpm").ok());
    auto inode = [&](int n) { return inode_of(dir / "v" + wxString::Format("/sample_%03d.wav", n).ToStdString()); };
    Bytes edited = v.samples[1];
    edited.back() ^= 0xFF;
    fixtures::write_file(dir / "v/sample_002.wav", edited);            // same size, other bytes
    fixtures::write_file(dir / "v/sample_003.wav", Bytes(3, 1));       // other size
    std::filesystem::create_hard_link(dir / "v/sample_004.wav", dir / "elsewhere.wav");
    const ino_t before[] = {inode(1), inode(2), inode(3), inode(4), inode(5)};

    ASSERT_TRUE(import_voice(dir / "v.vpm").ok());
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(fixtures::read_file(dir / "v" + wxString::Format("/sample_%03d.wav", n).ToStdString()), v.samples[size_t(n - 1)]) << n;
    EXPECT_EQ(inode(1), before[0]);
    EXPECT_EQ(inode(5), before[4]);
    EXPECT_NE(inode(2), before[1]);
    EXPECT_NE(inode(3), before[2]);
    EXPECT_NE(inode(4), before[3]);
    EXPECT_EQ(fixtures::read_file(dir / "elsewhere.wav"), v.samples[3]);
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
        EXPECT_EQ(r.error().kind(), Failure::Malformed) << c.name;
        EXPECT_EQ(r.error().detail().find("not a voice file: "), 0u) << c.name << ": " << r.error().detail();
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
    EXPECT_EQ(r.error().kind(), Failure::CannotOpen);
    EXPECT_EQ(r.error().sysError(), ENOENT);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(voiceops::list_dir(dir.path()).empty());
}

TEST(Import, ASampleFileThatCannotBeCreatedStopsTheImportBeforeAnyFileIsReplaced) {
    TempDir dir;
    const Voice v = voice_with_sentences(7);
    fixtures::write_file(dir / "v.vpm", v.build());
    std::filesystem::create_directories(dir / "v/sample_005.wav");  // in the way of sample 5
    Recorder rec;
    wxString base;
    const Result r = import_voice(dir / "v.vpm", &base, rec.observer());
    EXPECT_EQ(r.error().kind(), Failure::CannotCreate);
    EXPECT_EQ(base, dir / "v/sample");
    EXPECT_NE(r.message().find("sample_005.wav"), wxString::npos) << r.message();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"started", "begin", "end"}));
    EXPECT_EQ(voiceops::list_dir(dir / "v"), std::set<std::string>{"sample_005.wav"});
}

TEST(Import, AWorkFolderThatCannotBeCreatedFailsAtTheHeaderImage) {
    const Voice v = voice_with_sentences(3);
    {
        // A file already holds the work folder's name.
        TempDir dir;
        fixtures::write_file(dir / "v.vpm", v.build());
        fixtures::write_text(dir / "v", "not a folder");
        const Result r = import_voice(dir / "v.vpm");
        EXPECT_EQ(r.error().kind(), Failure::CannotCreate);
        EXPECT_EQ(fixtures::read_text(dir / "v"), "not a folder");
    }
    {
        // The voice lies in a folder that refuses new entries.
        TempDir dir;
        fixtures::write_file(dir / "v.vpm", v.build());
        voiceops::Unwritable locked(dir.path());
        if (!locked.ok()) GTEST_SKIP() << "cannot make a folder refuse writes here";
        const Result r = import_voice(dir / "v.vpm");
        EXPECT_EQ(r.error().kind(), Failure::CannotCreate);
        EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"v.vpm"});
    }
}

// A name that is only an extension leaves no folder name: the files would land in
// the voice's own folder ("/voices/.vpm", as a file dialog returns it) or above it.
TEST(Import, AVoiceNamedOnlyByItsExtensionIsRefusedWritingNothing) {
    TempDir dir;
    std::filesystem::create_directories(dir / "voices");
    const Bytes voice = voice_with_sentences(2).build();
    for (const char* name : {".vpm", "..vpm", "...vpm"}) fixtures::write_file(dir / "voices/" + name, voice);
    const std::set<std::string> names = voiceops::list_dir(dir / "voices");
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir / "voices");
    for (const std::string& path :
         {std::string(".vpm"), dir / "voices/.vpm", dir / "voices/..vpm", dir / "voices/...vpm"}) {
        const Result r = import_voice(path);
        EXPECT_EQ(r.error().kind(), Failure::CannotCreate) << path;
        EXPECT_NE(r.message().find("no work folder"), wxString::npos) << r.message();
    }
    std::filesystem::current_path(cwd);
    EXPECT_FALSE(fixtures::exists("/sample_000.bin"));
    EXPECT_EQ(voiceops::list_dir(dir / "voices"), names);
    EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"voices"});
}

// A full disk is reported as a failure to write. The files are written beside the
// old ones first, so the work folder holds either the earlier import whole or the
// new one, never a mix of samples or a cut-off one.
TEST(Import, AFailedImportLeavesTheWorkFolderAsItWas) {
    TempDir dir;
    Voice first = Voice::German(4);
    fixtures::write_file(dir / "v.vpm", first.build());
    ASSERT_TRUE(import_voice(dir / "v.vpm").ok());
    const auto before = voiceops::list_dir(dir / "v");

    Voice second = Voice::German(4);
    for (size_t k = 0; k < second.samples.size(); ++k) second.samples[k].assign(k == 2 ? 6000 : 300, uint8_t(0x90 + k));
    fixtures::write_file(dir / "v.vpm", second.build());
    // Files may grow to 4000 bytes: every sample but the third fits.
    const int code = voiceops::run_with_file_size_limit(4000, [&] {
        const Result r = import_voice(dir / "v.vpm");
        return r.error().kind() == Failure::CannotWrite && r.error().sysError() == EFBIG ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(voiceops::list_dir(dir / "v"), before);
    EXPECT_EQ(fixtures::read_file(dir / "v/sample_000.bin"), first.image());
    for (size_t n = 1; n <= 4; ++n)
        EXPECT_EQ(fixtures::read_file(wxString::Format("%s/v/sample_%03zu.wav", dir.path(), n).ToStdString()),
                  first.samples[n - 1])
            << n;

    // Into a folder it creates: the same failure, and nothing is left, not even the folder.
    std::filesystem::remove_all(dir / "v");
    EXPECT_EQ(voiceops::run_with_file_size_limit(4000, [&] {
                  const Result r = import_voice(dir / "v.vpm");
                  return r.error().kind() == Failure::CannotWrite && r.error().sysError() == EFBIG ? 0 : 1;
              }),
              0);
    EXPECT_EQ(voiceops::list_dir(dir.path()), std::set<std::string>{"v.vpm"});
}

// Links found in the work folder are replaced by the new files, never written
// through: not to a file elsewhere, and not to the voice file being read.
TEST(Import, LinksInTheWorkFolderAreReplacedNotWrittenThrough) {
    TempDir dir;
    const Voice v = voice_with_sentences(7);
    const Bytes voice = v.build();
    fixtures::write_file(dir / "v.vpm", voice);
    fixtures::write_text(dir / "precious.txt", "precious");
    std::filesystem::create_directories(dir / "v");
    std::filesystem::create_symlink("../precious.txt", dir / "v/sample_007.wav");
    std::filesystem::create_symlink(dir / "precious.txt", dir / "v/sample_000.bin");
    std::filesystem::create_hard_link(dir / "v.vpm", dir / "v/sample_003.wav");
    std::filesystem::create_symlink(dir / "v.vpm", dir / "v/sample_004.wav");

    const Result r = import_voice(dir / "v.vpm");
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(fixtures::read_text(dir / "precious.txt"), "precious");
    EXPECT_EQ(fixtures::read_file(dir / "v.vpm"), voice);
    EXPECT_EQ(fixtures::read_file(dir / "v/sample_000.bin"), v.image());
    for (size_t n = 1; n <= 7; ++n) {
        const std::string path = wxString::Format("%s/v/sample_%03zu.wav", dir.path(), n).ToStdString();
        EXPECT_FALSE(std::filesystem::is_symlink(path)) << n;
        EXPECT_EQ(fixtures::read_file(path), v.samples[n - 1]) << n;
    }
}

// kill -9 during an import leaves its temporary files; the next import of the
// set removes them. Those of another process that is still running stay.
TEST(Import, RemovesTheTemporaryFilesOfAnImportThatWasKilled) {
    TempDir dir;
    fixtures::write_file(dir / "v.vpm", voice_with_sentences(3).build());
    std::filesystem::create_directories(dir / "v");
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string stale[] = {"sample_000.bin." + std::to_string(dead) + ".1234abcd.tmp",
                                 "sample_002.wav." + std::to_string(dead) + ".0000ffff.tmp"};
    const std::string kept[] = {"sample_001.wav." + std::to_string(::getppid()) + ".1234abcd.tmp",
                                "notes.txt." + std::to_string(dead) + ".1234abcd.tmp"};
    for (const std::string& name : stale) fixtures::write_text(dir / "v/" + name, "stale");
    for (const std::string& name : kept) fixtures::write_text(dir / "v/" + name, "kept");
    ASSERT_TRUE(import_voice(dir / "v.vpm").ok());
    for (const std::string& name : stale) EXPECT_FALSE(fixtures::exists(dir / "v/" + name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fixtures::exists(dir / "v/" + name)) << name;

    // A new work folder is written under a temporary name: a killed import leaves that
    // folder, which the next import of the voice removes (another process's, still
    // running, stays).
    fixtures::write_file(dir / "w.vpm", voice_with_sentences(3).build());
    const std::string staleFolder = "w." + std::to_string(dead) + ".89abcdef.tmp";
    const std::string liveFolder = "w." + std::to_string(::getppid()) + ".89abcdef.tmp";
    for (const std::string& folder : {staleFolder, liveFolder}) {
        std::filesystem::create_directories(dir / folder);
        fixtures::write_text(dir / (folder + "/sample_000.bin"), "part");
    }
    ASSERT_TRUE(import_voice(dir / "w.vpm").ok());
    EXPECT_EQ(voiceops::list_dir(dir.path()), (std::set<std::string>{"v", "v.vpm", "w", "w.vpm", liveFolder}));
}

// TERM part-way through (raised here when the disk fills up): the temporary files
// written so far go with the process, and so does the temporary folder of a new
// work folder.
TEST(Import, AnInterruptedImportLeavesNoTemporaryFile) {
    for (const bool folderExists : {false, true}) {
        SCOPED_TRACE(folderExists ? "into an existing folder" : "a new folder");
        TempDir dir;
        Voice v = Voice::German(4);
        for (Bytes& s : v.samples) s.resize(6000, 0x42);
        fixtures::write_file(dir / "v.vpm", v.build());
        if (folderExists) std::filesystem::create_directories(dir / "v");
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(SIGXFSZ, [](int) { ::raise(SIGTERM); });
            struct rlimit lim {4000, 4000};
            ::setrlimit(RLIMIT_FSIZE, &lim);
            import_voice(dir / "v.vpm").discard();  // the signal ends the child first
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        EXPECT_TRUE(voiceops::list_dir(dir / "v").empty());
        const std::set<std::string> left =
            folderExists ? std::set<std::string>{"v", "v.vpm"} : std::set<std::string>{"v.vpm"};
        EXPECT_EQ(voiceops::list_dir(dir.path()), left);
    }
}
