// tembrix-vpm record and devices, run as a user runs them, with SDL's disk driver
// reading the "microphone" from a file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <wx/string.h>

#include "convert/wav_format.h"
#include "support/audio_files.h"
#include "support/capture_input.h"
#include "support/fixtures.h"
#include "support/run_tool.h"
#include "support/voice_folder.h"

namespace {

// Fixture for the record and devices commands: each test gets a temporary folder holding a
// four-sample voice and its Voice work folder, plus input.raw, the take that SDL's disk driver
// hands the tool as its microphone.
class CliRecord : public testing::Test {
protected:
    void SetUp() override {
        // base is the sample base path of the work folder, and the tests build sample file names
        // from it. The four samples are why the number 5 is refused below as "outside 1..4".
        base = voice_folder::make(dir, voice_folder::tone_voice(4, wav::Format::Pcm16));
        // The default take is 0.4 s of silence, 0.8 s of a half-scale 440 Hz tone and 0.4 s of
        // silence, 1.6 s in all. The silence on both sides is what trimming takes away.
        Hear(capture_input::joined(
            {capture_input::silence(0.4), capture_input::tone(0.8, 440, 0.5), capture_input::silence(0.4)}));
    }
    // Writes a take under a file name in the temporary folder. A test that records from another
    // file passes the same name to Vpm as input, or as --device.
    void Hear(const capture_input::Take& take, const std::string& name = "input.raw") {
        capture_input::write(dir / name, take);
    }
    // Runs the tool with a private home and SDL pointed at the disk driver. The capture device
    // reads the raw file named by input, no delay is added between buffers, and playback goes to
    // output.raw.
    run_tool::Result Vpm(const std::vector<std::string>& args, const std::string& input = "input.raw") const {
        run_tool::Env env = run_tool::isolated_home(dir.path());
        env.push_back({"SDL_AUDIODRIVER", "disk"});
        env.push_back({"SDL_DISKAUDIOFILEIN", dir / input});
        env.push_back({"SDL_DISKAUDIODELAY", "0"});
        env.push_back({"SDL_DISKAUDIOFILE", dir / "output.raw"});
        return run_tool::vpm(args, env);
    }
    // Snapshot of every file in the work folder with its bytes. Comparing it before and after a
    // run shows whether a failed command wrote anything.
    std::map<std::string, fixtures::Bytes> Folder() const { return voice_folder::snapshot(dir / "Voice"); }

    fixtures::TempDir dir;
    std::string base;
};

TEST_F(CliRecord, WritesTheTakeAsSampleNAndPrintsItsLevels) {
    // The work folder is named through its header image file (_000.bin), and sample 2 is recorded
    // for 2 seconds.
    const run_tool::Result r = Vpm({"record", base + "_000.bin", "2", "--seconds", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The take's own levels: a half-scale tone is at -6 dBFS; 0.8 s plus 30 ms each side
    // kept. Then what 'replace' says.
    const std::vector<std::string> lines = r.out_lines();
    // Three level lines for the take, then the line that replace prints for it.
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0], "peak: -6.0 dBFS");
    // wxString::Matches treats * as any run of characters and ? as a single one. The exact
    // loudness value is not pinned down, only the shape of the line.
    EXPECT_TRUE(wxString(lines[1]).Matches("loudness: -*.? LUFS")) << lines[1];
    // 0.8 s of tone plus 30 ms kept on each side gives 0.8 + 2 × 0.03 = 0.86 s.
    EXPECT_EQ(lines[2], "trimmed-length: 0.86 s");
    // The replace line rounds the same 0.86 s to one decimal: 0.9 s.
    EXPECT_TRUE(wxString(lines[3]).Matches("Sample 002 replaced (0.9 s, ??.? LU)")) << lines[3];

    WavFormat written, voice;
    ASSERT_TRUE(read_wav_format(voice_folder::sample_path(base, 2), written));
    ASSERT_TRUE(read_wav_format(voice_folder::sample_path(base, 1), voice));
    // The recorded sample must end up in the same WAV format as sample 1, the voice's own format.
    EXPECT_EQ(written, voice);
    audio_files::Decoded decoded;
    ASSERT_TRUE(audio_files::read(voice_folder::sample_path(base, 2), decoded));
    EXPECT_NEAR(decoded.seconds(), 0.86, 0.01);
    EXPECT_NEAR(audio_files::frequency(decoded.samples, decoded.rate), 440, 2);
}

TEST_F(CliRecord, ChosenDeviceIsRecordedIntoTheWorkFolderOfAVoiceFile) {
    // The disk driver takes a device name as the file to read.
    Hear(capture_input::joined({capture_input::silence(0.2), capture_input::tone(0.5, 1000, 0.5)}), "other.raw");
    // Here the voice is named by its .vpm file, and --device takes the path of other.raw, so the
    // disk driver reads that file instead of input.raw.
    const run_tool::Result r = Vpm({"record", dir / "Voice.vpm", "1", "--seconds", "1", "--device", dir / "other.raw"});
    ASSERT_EQ(r.status, 0) << r.err;
    audio_files::Decoded decoded;
    ASSERT_TRUE(audio_files::read(voice_folder::sample_path(base, 1), decoded));
    // 1000 Hz rather than the default take's 440 Hz shows that the chosen device was the one
    // recorded.
    EXPECT_NEAR(audio_files::frequency(decoded.samples, decoded.rate), 1000, 4);
}

TEST_F(CliRecord, FailuresAreOneLineAndWriteNothing) {
    Hear(capture_input::silence(2), "silence.raw");
    // One sample in a hundred that is not a number: levelled, the take would be silence.
    capture_input::Take nan = capture_input::tone(2, 440, 0.5);
    // Every hundredth sample (index 0, 100, 200, ...) is replaced by a NaN.
    for (size_t i = 0; i < nan.size(); i += 100) nan[i] = std::nanf("");
    Hear(nan, "nan.raw");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string says;
    };
    // Status 1 is a failure while running; status 2 is a usage error in the arguments. Each case's
    // "says" is a fragment that must appear on stderr.
    const Case cases[] = {
        {"only silence", {"record", base + "_001.wav", "1", "--seconds", "1"}, "silence.raw", 1, "only silence"},
        {"take holding NaN", {"record", base + "_001.wav", "1", "--seconds", "1"}, "nan.raw", 1,
         "the take: holds samples that are not numbers"},
        {"device cannot open", {"record", base + "_001.wav", "1", "--seconds", "1"}, "missing.raw", 1,
         "cannot open the recording device"},
        {"named device missing", {"record", base + "_001.wav", "1", "--seconds", "1", "--device", dir / "nope.raw"},
         "input.raw", 1, "nope.raw"},
        {"number beyond the voice", {"record", base + "_001.wav", "5", "--seconds", "1"}, "input.raw", 1,
         "outside 1..4"},
        {"no work folder", {"record", dir / "Other.vpm", "1", "--seconds", "1"}, "input.raw", 1, "header image"},
        {"seconds missing", {"record", base + "_001.wav", "1"}, "input.raw", 2, "--seconds"},
        {"too long", {"record", base + "_001.wav", "1", "--seconds", "61"}, "input.raw", 2, "from 1 to 60"},
        {"too short", {"record", base + "_001.wav", "1", "--seconds", "0.5"}, "input.raw", 2, "from 1 to 60"},
        {"not a number", {"record", base + "_001.wav", "1", "--seconds", "x"}, "input.raw", 2, "not 'x'"},
        {"sample zero", {"record", base + "_001.wav", "0", "--seconds", "1"}, "input.raw", 2, "not '0'"},
    };
    // Taken once, before any case runs: every case must leave the work folder exactly as it was.
    const auto before = Folder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const run_tool::Result r = Vpm(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // One line saying why (a usage error adds the usage line). Not counted: the
        // progress line of a take that ran, and the disk driver's own notices.
        size_t lines = 0;
        // Lines starting with "CRITICAL:" are skipped. So are lines containing "recording 1 s",
        // the progress line of a take that actually ran.
        for (const std::string& line : r.err_lines())
            if (line.find("recording 1 s") == std::string::npos && line.rfind("CRITICAL:", 0) != 0) ++lines;
        // Usage errors add the usage line, so status 2 expects two lines and status 1 expects one.
        EXPECT_EQ(lines, c.status == 2 ? 2u : 1u) << r.err;
        // Every case, including those that got as far as recording, must leave the folder byte for
        // byte unchanged.
        EXPECT_EQ(Folder(), before);
    }
}

// Each line of the device list must begin with "playback\t" or "capture\t", and both kinds must
// appear at least once.
TEST_F(CliRecord, DevicesListsPlaybackAndCapture) {
    const run_tool::Result r = Vpm({"devices"});
    ASSERT_EQ(r.status, 0) << r.err;
    bool playback = false, capture = false;
    for (const std::string& line : r.out_lines()) {
        playback = playback || line.rfind("playback\t", 0) == 0;
        capture = capture || line.rfind("capture\t", 0) == 0;
        EXPECT_TRUE(line.rfind("playback\t", 0) == 0 || line.rfind("capture\t", 0) == 0) << line;
    }
    EXPECT_TRUE(playback && capture) << r.out;
    // devices takes no arguments, so an extra one is a usage error.
    EXPECT_EQ(Vpm({"devices", "extra"}).status, 2);
}

}  // namespace
