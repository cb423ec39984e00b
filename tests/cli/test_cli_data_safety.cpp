// tembrix-vpm on hostile files and full disks: nothing written where it should not
// be, nothing waited on for ever, and every failure said.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/audio_files.h"
#include "support/capture_input.h"
#include "support/fixtures.h"
#include "support/run_tool.h"
#include "support/voice_folder.h"
#include "support/voice_ops.h"
#include "support/wav.h"

using fixtures::Bytes;
using fixtures::TempDir;
using fixtures::Voice;

namespace {

namespace fs = std::filesystem;

// A FIFO that nobody writes would block a reader for ever: the runs here end after this.
constexpr unsigned kNoHangSeconds = 20;

// A voice the built-in catalogue knows: Deutsch, 110 samples.
Voice german() {
    Voice v = Voice::German(110);
    v.sentences = {{0, 1, 2}};
    return v;
}

struct Tool : run_tool::Workplace {
    Tool() { timeoutSeconds = kNoHangSeconds; }
    // Extracts `voice` as `name`.vpm; returns the work folder.
    std::string extract(const Bytes& voice, const std::string& name = "v") const {
        fixtures::write_file(dir / (name + ".vpm"), voice);
        const run_tool::Result r = (*this)({"extract", dir / (name + ".vpm")});
        EXPECT_EQ(r.status, 0) << r.err;
        return dir / name;
    }
};

void expect_one_line_failure(const run_tool::Result& r, const std::string& has, const std::string& what) {
    EXPECT_FALSE(r.signaled) << what << ": ended by signal " << r.status - 128;
    EXPECT_EQ(r.status, 1) << what << ": " << r.err;
    EXPECT_EQ(r.err_lines().size(), 1u) << what << ": " << r.err;
    EXPECT_NE(r.err.find(has), std::string::npos) << what << ": " << r.err;
}

std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

}  // namespace

// A listing cut short by a full disk must not pass for a whole one.
TEST(CliDataSafety, AFailedWriteToStandardOutputExits1WithOneLine) {
    Tool tool;
    const std::string work = tool.extract(german().build());
    const std::vector<std::vector<std::string>> commands = {
        {"languages"},          {"info", tool.dir / "v.vpm"}, {"sentences", tool.dir / "v.vpm"},
        {"extract", tool.dir / "v.vpm"}, {"--help"},           {"build", "--help"},
        {"check", work + "/sample_001.wav"},  // run by the sound helper
    };
    run_tool::Options full;
    full.stdoutTo = "/dev/full";
    for (const auto& args : commands) {
        expect_one_line_failure(tool(args, full), "cannot write to standard output: No space left on device",
                                joined(args));
        // The same command to a working standard output succeeds.
        EXPECT_EQ(tool(args).status, 0) << joined(args);
    }
}

// Only regular files are read: a FIFO, a folder or a device in place of the voice,
// the header image or a sample is refused at once with one line, never waited on.
TEST(CliDataSafety, SpecialFilesAreRefusedWithOneLine) {
    Tool tool;
    const std::string work = tool.extract(german().build());
    ASSERT_EQ(::mkfifo((tool.dir / "fifo.vpm").c_str(), 0644), 0);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"info", tool.dir / "fifo.vpm"},
             {"sentences", tool.dir / "fifo.vpm"},
             {"play", tool.dir / "fifo.vpm", "--sample", "1"},
             {"extract", tool.dir / "fifo.vpm"},
             {"set-langid", tool.dir / "fifo.vpm", "de"},
         })
        expect_one_line_failure(tool(args), "not a regular file (a FIFO)", joined(args));
    EXPECT_FALSE(fixtures::exists(tool.dir / "fifo"));

    // Samples of the work folder.
    fs::remove(work + "/sample_005.wav");
    ASSERT_EQ(::mkfifo((work + "/sample_005.wav").c_str(), 0644), 0);
    expect_one_line_failure(tool({"play", work + "/sample_001.wav", "--sample", "5"}), "not a regular file",
                            "play a FIFO sample");
    const Bytes precious(100, 0x11);
    fixtures::write_file(tool.dir / "out.vpm", precious);
    struct Case {
        const char* name;
        std::string path;
        std::function<void(const std::string&)> make;
        const char* why;
    } cases[] = {
        {"FIFO sample", work + "/sample_005.wav", nullptr, "not a regular file (a FIFO)"},
        {"folder sample", work + "/sample_006.wav", [](const std::string& p) { fs::create_directory(p); },
         "not a regular file (a folder)"},
        {"link to a device", work + "/sample_007.wav", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file (a device)"},
    };
    for (const Case& c : cases) {
        if (c.make) {
            fs::remove(c.path);
            c.make(c.path);
        }
        expect_one_line_failure(tool({"build", work + "/sample_001.wav", tool.dir / "out.vpm"}), c.why, c.name);
        EXPECT_EQ(fixtures::read_file(tool.dir / "out.vpm"), precious) << c.name;
        fs::remove(c.path);
        fixtures::write_file(c.path, german().samples[0]);
    }

    // The header image.
    fs::remove(work + "/sample_000.bin");
    ASSERT_EQ(::mkfifo((work + "/sample_000.bin").c_str(), 0644), 0);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"info", work + "/sample_001.wav"},
             {"sentences", work + "/sample_001.wav"},
             {"play", work + "/sample_001.wav", "--sentence", "1"},
             {"build", work + "/sample_001.wav", tool.dir / "out.vpm"},
             {"set-langid", work + "/sample_001.wav", "de"},
         })
        expect_one_line_failure(tool(args), "not a regular file (a FIFO)", joined(args));
    EXPECT_EQ(fixtures::read_file(tool.dir / "out.vpm"), precious);
}

// "/voices/.vpm" leaves no folder name: extracting it would fill its folder (or the
// one above) with samples; building from it would read "/sample_000.bin".
TEST(CliDataSafety, AVoiceNamedOnlyByItsExtensionIsRefused) {
    Tool tool;
    fs::create_directories(tool.dir / "voices");
    for (const char* name : {".vpm", "..vpm"}) {
        const std::string voice = tool.dir / "voices/" + name;
        fixtures::write_file(voice, german().build());
        expect_one_line_failure(tool({"extract", voice}), "no work folder", voice);
        expect_one_line_failure(tool({"build", voice, tool.dir / "out.vpm"}), "names no work folder", voice);
    }
    EXPECT_EQ(voiceops::list_dir(tool.dir / "voices"), (std::set<std::string>{".vpm", "..vpm"}));
    EXPECT_EQ(voiceops::list_dir(tool.dir.path()), (std::set<std::string>{"voices"}));
}

// The work folder was written, so extract succeeds; the description it could not
// write is still said.
TEST(CliDataSafety, AnUnwritableDescriptionFileIsReportedOnStderr) {
    Tool tool;
    Voice v = german();
    v.tatoo = 4242;  // no catalogue language
    fixtures::write_file(tool.dir / "odd.vpm", v.build());
    fs::create_directories(tool.dir / "odd/sample_langdesc.ini");  // in the way
    const run_tool::Result r = tool({"extract", tool.dir / "odd.vpm"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, tool.dir / "odd/sample\n");
    ASSERT_EQ(r.err_lines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("sample_langdesc.ini"), std::string::npos) << r.err;
    EXPECT_EQ(fixtures::read_file(tool.dir / "odd/sample_042.wav"), v.samples[41]);
}

// Links planted in the work folder or at the temporary name: the files they point
// to stay as they were, and nothing reads less of the voice than it holds.
TEST(CliDataSafety, LinksAreReplacedNeverWrittenThrough) {
    Tool tool;
    Voice v = german();
    v.tatoo = 4242;  // unknown, so the description file is written too
    for (Bytes& s : v.samples) s.resize(30000, 0x33);  // about 3 MB
    const Bytes voice = v.build();
    fixtures::write_file(tool.dir / "v.vpm", voice);
    fixtures::write_text(tool.dir / "precious.txt", "precious");
    fixtures::write_text(tool.dir / "notes.txt", "notes");
    fs::create_directories(tool.dir / "v");
    fs::create_symlink("../precious.txt", tool.dir / "v/sample_007.wav");
    fs::create_hard_link(tool.dir / "v.vpm", tool.dir / "v/sample_003.wav");
    fs::create_symlink(tool.dir / "notes.txt", tool.dir / "v/sample_langdesc.ini");
    fs::create_symlink(tool.dir / "precious.txt", tool.dir / "v.vpm.tmp");

    const run_tool::Result extracted = tool({"extract", tool.dir / "v.vpm"});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    const run_tool::Result changed = tool({"set-langid", tool.dir / "v.vpm", "en_gb_2"});
    ASSERT_EQ(changed.status, 0) << changed.err;

    EXPECT_EQ(fixtures::read_text(tool.dir / "precious.txt"), "precious");
    EXPECT_EQ(fixtures::read_text(tool.dir / "notes.txt"), "notes");
    EXPECT_EQ(fixtures::read_file(tool.dir / "v/sample_003.wav"), v.samples[2]);
    EXPECT_EQ(fixtures::read_file(tool.dir / "v/sample_007.wav"), v.samples[6]);
    EXPECT_NE(fixtures::read_text(tool.dir / "v/sample_langdesc.ini").find("Tatoo=4242"), std::string::npos);
    Bytes expected = voice;
    expected[18] = 14;
    EXPECT_EQ(fixtures::read_file(tool.dir / "v.vpm"), expected);
    EXPECT_TRUE(fs::is_symlink(tool.dir / "v.vpm.tmp"));
}

// Every command that writes a file of a work folder replaces a link found at its name
// with a file of its own: the file the link names, outside the folder, stays as it was.
TEST(CliDataSafety, ALinkInTheWorkFolderIsReplacedItselfByEveryWrite) {
    Tool tool;
    const std::string base = voice_folder::make(tool.dir, voice_folder::tone_voice(4, wav::Format::Pcm16), "de");
    const std::string image = base + "_000.bin";
    fixtures::write_file(tool.dir / "image.bin", fixtures::read_file(image));
    fixtures::write_file(tool.dir / "foreign.wav",
                         wav::encode(wav::Format::Pcm8, 22050, 1, wav::tone(22050, 1, 0.5, 340.0, 0.2)));
    ASSERT_TRUE(audio_files::write(tool.dir / "take.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1,
                                   audio_files::tone(44100, 1, 0.6, 500, 0.5, 0.1, 0.1)));
    capture_input::write(tool.dir / "input.raw",
                         capture_input::joined({capture_input::silence(0.3), capture_input::tone(0.5, 440, 0.5)}));
    run_tool::Env recording = tool.env;
    recording.push_back({"SDL_AUDIODRIVER", "disk"});
    recording.push_back({"SDL_DISKAUDIOFILEIN", tool.dir / "input.raw"});
    recording.push_back({"SDL_DISKAUDIODELAY", "0"});
    recording.push_back({"SDL_DISKAUDIOFILE", tool.dir / "output.raw"});
    const std::string sample = voice_folder::sample_path(base, 2);
    struct Case {
        std::vector<std::string> args;
        std::string link;    // the work-folder file that is a link
        std::string target;  // the file it names
        bool record = false;
    } const cases[] = {
        {{"replace", image, "2", tool.dir / "take.flac"}, sample, "notes.txt"},
        {{"revert", image, "2"}, sample, "notes.txt"},
        {{"check", image, "--fix"}, sample, "foreign.wav"},
        {{"record", image, "2", "--seconds", "1"}, sample, "notes.txt", true},
        {{"set-langid", image, "en_gb_2"}, image, "image.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        fixtures::write_text(tool.dir / "notes.txt", "my notes");
        fs::remove(c.link);
        fs::create_symlink("../" + c.target, c.link);
        const Bytes before = fixtures::read_file(tool.dir / c.target);
        run_tool::Options o;
        o.timeoutSeconds = kNoHangSeconds;
        const run_tool::Result r = run_tool::vpm(c.args, c.record ? recording : tool.env, o);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(fixtures::read_file(tool.dir / c.target), before);
        EXPECT_FALSE(fs::is_symlink(c.link));
        EXPECT_NE(fixtures::read_file(c.link), before);
    }
}

// Two language changes of one file at once: each run writes its own temporary
// file; the last rename wins, and the file is always whole.
TEST(CliDataSafety, ConcurrentLanguageChangesLeaveTheFileWhole) {
    Tool tool;
    Voice v = german();
    for (Bytes& s : v.samples) s.resize(36000, 0x44);  // about 4 MB
    const Bytes voice = v.build();
    fixtures::write_file(tool.dir / "v.vpm", voice);
    for (int round = 0; round < 5; ++round) {
        run_tool::Result first, second;
        std::thread other([&] { second = tool({"set-langid", tool.dir / "v.vpm", "de"}); });
        first = tool({"set-langid", tool.dir / "v.vpm", "en_gb_2"});
        other.join();
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(second.status, 0) << second.err;
        Bytes now = fixtures::read_file(tool.dir / "v.vpm");
        ASSERT_EQ(now.size(), voice.size()) << round;
        EXPECT_TRUE(now[18] == 1 || now[18] == 14) << int(now[18]);
        now[18] = voice[18];
        EXPECT_TRUE(now == voice) << "round " << round << ": bytes other than 18 changed";
        EXPECT_EQ(voiceops::list_dir(tool.dir.path()), std::set<std::string>{"v.vpm"}) << round;
    }
}

// config.ini is read whole or not at all; the tool says so and goes on with the
// built-in languages.
TEST(CliDataSafety, AConfigIniWithAZeroByteIsReportedAndLeftOut) {
    Tool tool;
    fs::create_directories(tool.dir / "xdg/Tembrix");
    const std::string ini = std::string("[Languages/xx]\nName=Extra\n") + std::string(16, '\0');
    fixtures::write_text(tool.dir / "xdg/Tembrix/config.ini", ini);
    const run_tool::Result r = tool({"languages"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out_lines().size(), 40u);
    ASSERT_EQ(r.err_lines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("zero byte"), std::string::npos) << r.err;
    EXPECT_EQ(fixtures::read_text(tool.dir / "xdg/Tembrix/config.ini"), ini);
}
