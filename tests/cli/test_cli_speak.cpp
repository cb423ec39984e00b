// tembrix-vpm speak and voices, run as a user runs them on an extracted voice.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/audio_files.h"
#include "support/fixtures.h"
#include "support/run_tool.h"
#include "support/voice_folder.h"
#include "support/wav.h"

using fixtures::TempDir;

namespace {

// Each Tool owns a fresh temporary folder and an environment whose home lies inside it, so runs
// see no user settings. dir is declared before env, so it already exists when env is built from
// its path.
struct Tool {
    TempDir dir;
    run_tool::Env env = run_tool::isolated_home(dir.path());
    // Runs the tool with these arguments in the isolated environment. It is const so that extract,
    // itself const, can call it.
    run_tool::Result operator()(const std::vector<std::string>& args) const { return run_tool::vpm(args, env); }

    // A Deutsch voice (110 samples) extracted as a user would; the sample base path.
    std::string extract() const {
        // Writes a 110-sample tone voice as German.vpm, in 16-bit PCM at 22050 Hz. Extracting it
        // gives the German/sample_NNN files that speak addresses by number.
        fixtures::write_file(dir / "German.vpm",
                             voice_folder::tone_voice(110, wav::Format::Pcm16, 22050, 0.4, 0.1).build());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void. A failed extract is recorded, and later steps then fail on the missing
        // files.
        const run_tool::Result r = (*this)({"extract", dir / "German.vpm"});
        EXPECT_EQ(r.status, 0) << r.err;
        // The base carries no number or extension. Callers append "_000.bin", or pass it to
        // voice_folder::sample_path with a number.
        return dir / "German/sample";
    }
};

// Gives seconds as sample count divided by channels, then by rate. For example, 44100 interleaved
// stereo samples at 22050 Hz give 1.0. An unreadable file returns -1, which fails any positive
// bound.
double seconds_of(const std::string& path) {
    audio_files::Decoded d;
    if (!audio_files::read(path, d)) return -1;
    return double(d.samples.size()) / d.channels / d.rate;
}

}  // namespace

TEST(CliSpeak, SpeaksTheNamedSamplesOneLineEachThenTheCount) {
    Tool tool;
    const std::string base = tool.extract();
    // Speaks samples 3 and 5 through the header image sample_000.bin. The rate and pitch given are
    // accepted values; a rate of 9 is refused in the bad-requests test.
    const run_tool::Result r = tool({"speak", base + "_000.bin", "3", "5", "--rate", "200", "--pitch", "40"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = r.out_lines();
    // Exactly one line per spoken sample plus the closing count, so nothing else may reach
    // standard output.
    ASSERT_EQ(lines.size(), 3u) << r.out;
    // rfind(prefix, 0) == 0 tests that the line starts with the prefix. This leaves the text
    // inside the bracket free.
    EXPECT_EQ(lines[0].rfind("Sample 003 spoken (", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Sample 005 spoken (", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "2 samples spoken");
    // The rewritten sample 3 must decode and last over 0.2 seconds. An unreadable file yields -1
    // and fails.
    EXPECT_GT(seconds_of(voice_folder::sample_path(base, 3)), 0.2);
    // The others are as extracted: --unchanged now speaks all but these two.
    const run_tool::Result again = tool({"speak", tool.dir / "German.vpm", "--unchanged", "--voice", "de+f3"});
    ASSERT_EQ(again.status, 0) << again.err;
    // 110 samples less the two spoken above leaves 108. So --unchanged must tell spoken samples
    // from extracted ones across separate runs.
    EXPECT_EQ(again.out_lines().back(), "108 samples spoken");
}

TEST(CliSpeak, TheSameTextSpeaksTheSameBytesInEveryRun) {
    Tool tool;
    const std::string base = tool.extract();
    fixtures::Bytes first;
    // Speaks the same sample twice with its default text and compares the written bytes. Any
    // run-to-run variation in the engine or the conversion would fail.
    for (int run = 0; run < 2; ++run) {
        const run_tool::Result r = tool({"speak", base + "_000.bin", "9"});
        ASSERT_EQ(r.status, 0) << r.err;
        const fixtures::Bytes now = fixtures::read_file(voice_folder::sample_path(base, 9));
        // The first pass only records the bytes; the comparison happens on the second.
        if (run == 1) {
            EXPECT_EQ(now, first);
        }
        first = now;
    }
}

TEST(CliSpeak, TextAndCommandReachTheEngine) {
    Tool tool;
    const std::string base = tool.extract();
    const std::string tone = tool.dir / "tone.wav", said = tool.dir / "said";
    // A 600 Hz tone at 16 kHz, a different rate from the voice's 22050 Hz, so the command's output
    // has to be converted.
    fixtures::write_file(tone, wav::encode(wav::Format::Pcm16, 16000, 1, wav::tone(16000, 1, 0.7, 600, 0.3)));
    const std::string script = tool.dir / "engine";
    // The script writes its second and third arguments, joined by '|', to the said file. It then
    // copies the tone to its first argument, the output path.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$2\" \"$3\" > '" << said << "'\ncp '" << tone << "' \"$1\"\n";
    ::chmod(script.c_str(), 0755);
    const run_tool::Result r =
        tool({"speak", base + "_001.wav", "7", "--text=-a ';' $(x)", "--command", script + " {out} {text} {lang}"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out_lines().back(), "1 sample spoken");
    std::ifstream in(said);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "-a ';' $(x)|de");
    audio_files::Decoded d;  // the command's tone, converted
    ASSERT_TRUE(audio_files::read(voice_folder::sample_path(base, 7), d));
    // The sample's main frequency lies within 5 Hz of 600. This shows the written sample is the
    // command's tone and not the built-in engine's speech.
    EXPECT_NEAR(audio_files::frequency(audio_files::first_channel(d.samples, d.channels), d.rate), 600, 5);
}

TEST(CliSpeak, BadRequestsAreRefusedInOneLineAndWriteNothing) {
    Tool tool;
    const std::string base = tool.extract();
    // Taken before any refused run; compared at the end to show that none of them wrote or removed
    // a file.
    const auto before = voice_folder::snapshot(tool.dir / "German");
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"speak", base + "_000.bin"}, 2, "missing N..., --unchanged or --all"},
        {{"speak", base + "_000.bin", "3", "--all"}, 2, "give only one of"},
        {{"speak", base + "_000.bin", "3", "0"}, 2, "N takes a whole number from 1 up, not '0'"},
        {{"speak", base + "_000.bin", "3", "4", "--text", "x"}, 2, "--text goes with exactly one N"},
        {{"speak", base + "_000.bin", "3", "--rate", "9"}, 2, "--rate takes a whole number from 80 to 450"},
        {{"speak", base + "_000.bin", "111"}, 1, "sample number 111 is outside 1..110"},
        {{"speak", base + "_000.bin", "3", "--voice", "xx-nothing"}, 1, "has no voice 'xx-nothing'"},
        {{"speak", base + "_000.bin", "3", "--command", "false"}, 1, "names no {out}"},
        {{"speak", base + "_000.bin", "3", "--command", "false {out}"}, 1, "failed (exit status 1)"},
    };
    for (const auto& c : cases) {
        // Labels each failure with the last argument, which differs between most cases.
        SCOPED_TRACE(c.args.back());
        const run_tool::Result r = tool(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Usage errors (status 2) print the message plus a usage line; run failures (status 1)
        // print only the message.
        EXPECT_EQ(r.err_lines().size(), c.status == 2 ? 2u : 1u) << r.err;
    }
    EXPECT_EQ(voice_folder::snapshot(tool.dir / "German"), before);
}

TEST(CliSpeak, VoicesListsTheVoicesOfALanguage) {
    Tool tool;
    const run_tool::Result all = tool({"voices"});
    ASSERT_EQ(all.status, 0) << all.err;
    const run_tool::Result british = tool({"voices", "en_gb"});
    ASSERT_EQ(british.status, 0) << british.err;
    ASSERT_FALSE(british.out_lines().empty());
    EXPECT_LT(british.out_lines().size(), all.out_lines().size());
    bool found = false;
    for (const std::string& line : british.out_lines()) {
        EXPECT_EQ(line.rfind("en-gb", 0), 0u) << line;
        found = found || line.find("\tgmw/en\t") != std::string::npos;
    }
    EXPECT_TRUE(found) << british.out;
}
