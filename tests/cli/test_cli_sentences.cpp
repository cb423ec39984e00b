// tembrix-vpm sentences: the rows of the sentence list, one a line, for a voice
// file or a work folder, with and without a sample filter.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "support/fixtures.h"
#include "support/run_tool.h"

using fixtures::Bytes;
using fixtures::TempDir;
using fixtures::Voice;

namespace {

// Runs "tembrix-vpm sentences ARGS" with a private, empty configuration folder.
run_tool::Result Sentences(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), "sentences");
    return run_tool::vpm(args, {{"XDG_CONFIG_HOME", dir / "config"}, {"HOME", dir.path()}});
}

// A German voice (the built-in "de" entry) whose sentences use samples 1, 3, 20 and 110,
// plus values that name no sample.
Voice GermanVoice() {
    Voice v = Voice::German(110);
    v.sentences.resize(194);
    v.sentences[0] = {0, 2};
    v.sentences[4] = {19, 110, 0x8000};
    v.sentences[56] = {109, 19};
    v.sentences[193] = {2, 2};
    return v;
}

// The rows the list shows for GermanVoice(), written out from its sentences: a number
// that names a sample gives "(NNN) text ", one that names none "(N?) ".
std::vector<std::string> ExpectedRows() {
    const std::map<uint16_t, std::string> texts = {
        {0, "(001) abbieden "}, {2, "(003) acht "}, {19, "(020) dem n\xC3\xA4" "chst "},
        {109, "(110) zw\xC3\xB6lf "}, {110, "(111?) "}, {0x8000, "(32769?) "}};
    std::vector<std::string> rows;
    const Voice v = GermanVoice();
    for (size_t slot = 0; slot < v.sentences.size(); ++slot) {
        char number[32];
        std::snprintf(number, sizeof number, "#%03zu: ", slot + 1);
        std::string row = number;
        for (uint16_t value : v.sentences[slot]) row += texts.at(value);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(CliSentences, VoiceFileAndWorkFolderPrintTheListsRows) {
    TempDir dir;
    const Voice v = GermanVoice();
    fixtures::write_file(dir / "German.vpm", v.build());
    std::filesystem::create_directory(dir / "German");
    fixtures::write_file(dir / "German/sample_000.bin", v.image());

    const std::vector<std::string> expected = ExpectedRows();
    ASSERT_EQ(expected.size(), 194u);
    for (const std::string& file : {dir / "German.vpm", dir / "German/sample_000.bin", dir / "German/sample_017.wav"}) {
        const run_tool::Result r = Sentences(dir, {file});
        ASSERT_EQ(r.status, 0) << file << ": " << r.err;
        EXPECT_EQ(r.out_lines(), expected) << file;
    }
    // The format itself, UTF-8 on output (sample 20's text has an a-umlaut).
    const std::vector<std::string> lines = Sentences(dir, {dir / "German.vpm"}).out_lines();
    ASSERT_EQ(lines.size(), 194u);
    EXPECT_EQ(lines[0], "#001: (001) abbieden (003) acht ");
    EXPECT_EQ(lines[1], "#002: ");
    EXPECT_EQ(lines[4], "#005: (020) dem n\xC3\xA4" "chst (111?) (32769?) ");
    EXPECT_EQ(lines[193], "#194: (003) acht (003) acht ");
}

TEST(CliSentences, SampleFilterKeepsTheRowsUsingThatSampleNumber) {
    TempDir dir;
    const Voice v = GermanVoice();
    fixtures::write_file(dir / "German.vpm", v.build());
    struct Case {
        const char* sample;
        std::vector<std::string> rows;
    } cases[] = {
        {"3", {"#001: (001) abbieden (003) acht ", "#194: (003) acht (003) acht "}},
        {"20", {"#005: (020) dem n\xC3\xA4" "chst (111?) (32769?) ", "#057: (110) zw\xC3\xB6lf (020) dem n\xC3\xA4" "chst "}},
        {"2", {}},    // no sentence uses it
        {"111", {}},  // names no sample: the filter choice does not offer it
    };
    for (const Case& c : cases) {
        const run_tool::Result r = Sentences(dir, {dir / "German.vpm", "--sample", c.sample});
        ASSERT_EQ(r.status, 0) << c.sample << ": " << r.err;
        EXPECT_EQ(r.out_lines(), c.rows) << c.sample;
    }
    EXPECT_EQ(Sentences(dir, {dir / "German.vpm", "--sample", "110"}).out_lines(),
              std::vector<std::string>{"#057: (110) zw\xC3\xB6lf (020) dem n\xC3\xA4" "chst "});
}

TEST(CliSentences, VoiceWithoutAFullMatchShowsSlotNumbersOnly) {
    TempDir dir;
    Voice v = GermanVoice();
    v.tatoo = 12345;  // no catalogue entry has it
    fixtures::write_file(dir / "Odd.vpm", v.build());
    const run_tool::Result r = Sentences(dir, {dir / "Odd.vpm"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = r.out_lines();
    ASSERT_EQ(lines.size(), 194u);
    EXPECT_EQ(lines[0], "Sentence #001");
    EXPECT_EQ(lines[193], "Sentence #194");
    EXPECT_EQ(Sentences(dir, {dir / "Odd.vpm", "--sample", "3"}).out, "");
}

TEST(CliSentences, RefusesBadFilesAndArguments) {
    TempDir dir;
    Bytes broken = GermanVoice().build();
    fixtures::put16(broken, 16, 700);  // header too small for the sentence table
    fixtures::write_file(dir / "Broken.vpm", broken);
    fixtures::write_file(dir / "German.vpm", GermanVoice().build());
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* errHas;
    } cases[] = {
        {{dir / "Broken.vpm"}, 1, "below 796"},
        {{dir / "Missing.vpm"}, 1, "cannot open"},
        {{dir / "Empty/sample_001.wav"}, 1, "cannot open the header image"},
        {{}, 2, "missing FILE"},
        {{dir / "notes.txt"}, 1, "neither"},
        {{dir / "German.vpm", "--sample"}, 2, "missing N after --sample"},
        {{dir / "German.vpm", "--sample", "0"}, 2, "from 1 up"},
        {{dir / "German.vpm", "--sample", "3x"}, 2, "from 1 up"},
        {{dir / "German.vpm", "--sample", "3", "--sample", "4"}, 2, "more than once"},
        {{dir / "German.vpm", "--frobnicate"}, 2, "unknown option"},
        {{dir / "German.vpm", dir / "German.vpm"}, 2, "unexpected argument"},
    };
    for (const Case& c : cases) {
        const run_tool::Result r = Sentences(dir, c.args);
        const std::string what = c.args.empty() ? std::string("(none)") : c.args.back();
        EXPECT_EQ(r.status, c.status) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << what << ": " << r.err;
    }
    const run_tool::Result help = Sentences(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: tembrix-vpm sentences FILE [--sample N]"), std::string::npos);
}
