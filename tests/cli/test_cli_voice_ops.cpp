// tembrix-vpm extract, build and set-langid, run as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/voice_ops.h"
#include "support/run_tool.h"

using fixtures::Bytes;
using fixtures::TempDir;
using fixtures::Voice;

namespace {

namespace fs = std::filesystem;

// A voice the built-in catalogue knows: Deutsch, 110 samples.
Voice german() {
    // 110 samples, with an empty sentence and one listing the last sample before sample 3. The
    // byte-for-byte round trip below therefore covers these sentence shapes too.
    Voice v = Voice::German(110);
    v.sentences = {{0, 1, 2}, {}, {109, 3}};
    return v;
}

using voiceops::list_dir;

using Tool = run_tool::Workplace;

// Checks a refused run: the status, and one error line for status 1 or two for status 2. It also
// checks for the phrase somewhere in the error text and for empty standard output.
void expect_one_line_error(const run_tool::Result& r, int status, const std::string& has) {
    EXPECT_EQ(r.status, status) << r.err;
    EXPECT_EQ(r.err_lines().size(), status == 2 ? 2u : 1u) << r.err;  // usage errors add the usage line
    EXPECT_NE(r.err.find(has), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

}  // namespace

TEST(CliVoiceOps, ExtractThenBuildReproducesTheVoiceByteForByte) {
    Tool tool;
    const Bytes original = german().build();
    fixtures::write_file(tool.dir / "German.vpm", original);
    const run_tool::Result extracted = tool({"extract", tool.dir / "German.vpm"});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    // Extract prints the sample base path: a folder named after the voice file without its
    // extension, followed by "sample".
    EXPECT_EQ(extracted.out, tool.dir / "German/sample\n");
    EXPECT_EQ(extracted.err, "");
    // 111 entries, the 110 sample files plus the header image sample_000.bin.
    EXPECT_EQ(list_dir(tool.dir / "German").size(), 111u);  // a known voice gets no description file

    // Build accepts any sample file, the header image or the voice file itself as its source. Each
    // way must rebuild the original bytes.
    for (const std::string& file : {tool.dir / "German/sample_007.wav", tool.dir / "German/sample_000.bin",
                                    tool.dir / "German.vpm"}) {
        const run_tool::Result built = tool({"build", file, tool.dir / "out.vpm"});
        ASSERT_EQ(built.status, 0) << file << ": " << built.err;
        EXPECT_EQ(built.err, "");
        EXPECT_EQ(fixtures::read_file(tool.dir / "out.vpm"), original) << file;
    }
    // Nothing else is left beside the target, so build leaves no temporary or extra file.
    EXPECT_EQ(list_dir(tool.dir.path()), (std::set<std::string>{"German", "German.vpm", "out.vpm"}));
}

TEST(CliVoiceOps, BuildRefusesASetThatMatchesNoLanguage) {
    Tool tool;
    Voice v = german();
    // A tatoo no catalogue language has, so the extracted set matches no language.
    v.tatoo = 12345;
    fixtures::write_file(tool.dir / "odd.vpm", v.build());
    ASSERT_EQ(tool({"extract", tool.dir / "odd.vpm"}).status, 0);
    // As the window's Open, extracting an unknown voice describes it.
    EXPECT_TRUE(fixtures::exists(tool.dir / "odd/sample_langdesc.ini"));
    const run_tool::Result r = tool({"build", tool.dir / "odd/sample_001.wav", tool.dir / "out.vpm"});
    expect_one_line_error(r, 1, "matches no catalogue language");
    // The refused build creates no output file at all.
    EXPECT_FALSE(fixtures::exists(tool.dir / "out.vpm"));
    EXPECT_EQ(list_dir(tool.dir.path()), (std::set<std::string>{"odd", "odd.vpm"}));
}

TEST(CliVoiceOps, AFailedBuildLeavesTheTargetAsItWas) {
    Tool tool;
    fixtures::write_file(tool.dir / "German.vpm", german().build());
    ASSERT_EQ(tool({"extract", tool.dir / "German.vpm"}).status, 0);
    // One missing sample makes the set incomplete. Build must then fail and still leave the
    // existing target untouched.
    fs::remove(tool.dir / "German/sample_050.wav");
    // 777 bytes of 0x11 are content no build would produce, so any write to out.vpm would show.
    const Bytes precious(777, 0x11);
    fixtures::write_file(tool.dir / "out.vpm", precious);
    expect_one_line_error(tool({"build", tool.dir / "German/sample_000.bin", tool.dir / "out.vpm"}), 1,
                          "sample_050.wav");
    EXPECT_EQ(fixtures::read_file(tool.dir / "out.vpm"), precious);
    EXPECT_EQ(list_dir(tool.dir.path()), (std::set<std::string>{"German", "German.vpm", "out.vpm"}));
    // A target inside a folder that does not exist is refused, with that path in the message.
    expect_one_line_error(tool({"build", tool.dir / "German/sample_000.bin", tool.dir / "missing/out.vpm"}), 1,
                          "missing/out.vpm");
}

TEST(CliVoiceOps, ExtractRefusesAMalformedOrMissingVoiceCreatingNothing) {
    Tool tool;
    Bytes cut = german().build();
    // Dropping the last 10 bytes leaves a file that begins like a voice but is incomplete.
    cut.resize(cut.size() - 10);
    fixtures::write_file(tool.dir / "cut.vpm", cut);
    expect_one_line_error(tool({"extract", tool.dir / "cut.vpm"}), 1, "not a voice file");
    expect_one_line_error(tool({"extract", tool.dir / "missing.vpm"}), 1, "missing.vpm");
    // Neither refusal creates a work folder, so only the cut file remains.
    EXPECT_EQ(list_dir(tool.dir.path()), std::set<std::string>{"cut.vpm"});
}

TEST(CliVoiceOps, SetLangIdChangesByte18OfTheVoiceFileOrOfTheSetsHeaderImage) {
    Tool tool;
    fs::create_directories(tool.dir / "xdg/Tembrix");
    // A user catalogue that adds the key wide, with a LangId of 300, which is too large for one
    // byte.
    fixtures::write_text(tool.dir / "xdg/Tembrix/config.ini",
                         "[Languages/wide]\nName=Wide\nLangId=300\nHeaderSize=1\nTatoo=1\nSampleCount=1\n");
    const Bytes original = german().build();
    fixtures::write_file(tool.dir / "v.vpm", original);

    struct Case {
        const char* key;
        uint8_t byte;
    } cases[] = {{"en_gb_2", 14}, {"wide", 44}, {"de", 1}};
    for (const Case& c : cases) {
        const run_tool::Result r = tool({"set-langid", tool.dir / "v.vpm", c.key});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // The whole file is compared against the original with only byte 18 changed, so no other
        // byte may move.
        Bytes expected = original;
        expected[18] = c.byte;
        EXPECT_EQ(fixtures::read_file(tool.dir / "v.vpm"), expected) << c.key;
    }

    ASSERT_EQ(tool({"extract", tool.dir / "v.vpm"}).status, 0);
    const Bytes image = fixtures::read_file(tool.dir / "v/sample_000.bin");
    // Naming any file of a work folder changes the header image sample_000.bin, not the voice file
    // it was extracted from.
    ASSERT_EQ(tool({"set-langid", tool.dir / "v/sample_042.wav", "en_gb_2"}).status, 0);
    Bytes expected = image;
    expected[18] = 14;
    EXPECT_EQ(fixtures::read_file(tool.dir / "v/sample_000.bin"), expected);
    EXPECT_EQ(fixtures::read_file(tool.dir / "v.vpm"), original);  // only the work folder changes
    // set-langid on the work folder leaves no extra file anywhere.
    EXPECT_EQ(list_dir(tool.dir.path()), (std::set<std::string>{"xdg", "v", "v.vpm"}));
}

// A voice kept elsewhere and reached through a link: build and set-langid write the
// file the link names, keep its permissions, and leave the link a link.
TEST(CliVoiceOps, BuildAndSetLangIdWriteThroughALinkKeepingThePermissions) {
    Tool tool;
    const Bytes original = german().build();
    fixtures::write_file(tool.dir / "German.vpm", original);
    ASSERT_EQ(tool({"extract", tool.dir / "German.vpm"}).status, 0);
    fs::create_directory(tool.dir / "store");
    fixtures::write_file(tool.dir / "store/private.vpm", Bytes(10, 0));
    // The real target is a 0600 file reached through a symlink. A write that replaced the link or
    // reset the mode fails the checks below.
    fs::permissions(tool.dir / "store/private.vpm", fs::perms(0600));
    fs::create_symlink(tool.dir / "store/private.vpm", tool.dir / "out.vpm");

    ASSERT_EQ(tool({"build", tool.dir / "German/sample_000.bin", tool.dir / "out.vpm"}).status, 0);
    EXPECT_TRUE(fs::is_symlink(tool.dir / "out.vpm"));
    EXPECT_EQ(fixtures::read_file(tool.dir / "store/private.vpm"), original);
    EXPECT_EQ(fs::status(tool.dir / "store/private.vpm").permissions(), fs::perms(0600));

    ASSERT_EQ(tool({"set-langid", tool.dir / "out.vpm", "en_gb_2"}).status, 0);
    Bytes expected = original;
    expected[18] = 14;
    EXPECT_TRUE(fs::is_symlink(tool.dir / "out.vpm"));
    EXPECT_EQ(fixtures::read_file(tool.dir / "store/private.vpm"), expected);
    EXPECT_EQ(fs::status(tool.dir / "store/private.vpm").permissions(), fs::perms(0600));
    // No temporary or backup file appears beside the real file either.
    EXPECT_EQ(list_dir(tool.dir / "store"), std::set<std::string>{"private.vpm"});
    EXPECT_EQ(list_dir(tool.dir.path()), (std::set<std::string>{"German", "German.vpm", "out.vpm", "store"}));
}

TEST(CliVoiceOps, SetLangIdFailuresChangeNothing) {
    Tool tool;
    const Bytes original = german().build();
    fixtures::write_file(tool.dir / "v.vpm", original);
    // An unknown key is a usage error (status 2). The too-short and missing files below are run
    // failures (status 1).
    expect_one_line_error(tool({"set-langid", tool.dir / "v.vpm", "xx_nope"}), 2, "unknown language key");
    // 18 bytes stop just short of byte 18, the one set-langid writes, so the file is too short.
    fixtures::write_file(tool.dir / "tiny.vpm", Bytes(18, 1));
    expect_one_line_error(tool({"set-langid", tool.dir / "tiny.vpm", "de"}), 1, "too short");
    expect_one_line_error(tool({"set-langid", tool.dir / "gone.vpm", "de"}), 1, "gone.vpm");
    EXPECT_EQ(fixtures::read_file(tool.dir / "v.vpm"), original);
    // Neither refusal touched the files that exist.
    EXPECT_EQ(fixtures::read_file(tool.dir / "tiny.vpm"), Bytes(18, 1));
    EXPECT_EQ(list_dir(tool.dir.path()), (std::set<std::string>{"tiny.vpm", "v.vpm"}));
}

TEST(CliVoiceOps, UsageErrorsExitWith2AndHelpDescribesEachCommand) {
    Tool tool;
    // Wrong argument counts, and extract given a header image instead of a voice file, all count
    // as usage errors.
    const std::vector<std::vector<std::string>> misuses = {
        {"extract"},
        {"extract", "a.vpm", "b.vpm"},
        {"extract", "sample_000.bin"},
        {"build", "a.vpm"},
        {"build", "a.vpm", "b.vpm", "c.vpm"},
        {"set-langid", "a.vpm"},
        {"set-langid", "a.vpm", "de", "x"},
    };
    for (const auto& args : misuses) {
        const run_tool::Result r = tool(args);
        EXPECT_EQ(r.status, 2) << args.size() << " " << args[0] << ": " << r.err;
        // The usage line names the command that was misused.
        EXPECT_NE(r.err.find("usage: tembrix-vpm " + args[0]), std::string::npos) << r.err;
    }
    // --help succeeds for each command and puts its usage line first on standard output.
    for (const std::string command : {"extract", "build", "set-langid"}) {
        const run_tool::Result r = tool({command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_EQ(r.out.rfind("usage: tembrix-vpm " + command, 0), 0u) << r.out;
    }
    // None of the misuses or help runs creates anything in the folder.
    EXPECT_TRUE(list_dir(tool.dir.path()).empty());
}
