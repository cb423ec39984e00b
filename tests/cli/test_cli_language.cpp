// tembrix-vpm in the user's language: its messages come from the catalogs as
// built, in the language the environment asks for, and what scripts read stays
// the same whatever that language is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/run_tool.h"

using fixtures::Voice;

namespace {

namespace fs = std::filesystem;

// A workplace whose runs carry LANGUAGE and LC_ALL (empty: unset for gettext).
run_tool::Result run_in(const run_tool::Workplace& tool, const char* language, const char* lcAll,
                        const std::vector<std::string>& args) {
    // The run's environment is the workplace's own, with these four entries appended after it.
    // LC_MESSAGES is given empty and LANG is fixed to C, so each case picks its language through
    // LANGUAGE and LC_ALL alone.
    run_tool::Env env = tool.env;
    env.emplace_back("LANGUAGE", language);
    env.emplace_back("LC_ALL", lcAll);
    env.emplace_back("LC_MESSAGES", "");
    env.emplace_back("LANG", "C");
    return run_tool::vpm(args, env);
}

}  // namespace

TEST(CliLanguage, MessagesComeInTheLanguageTheEnvironmentAsksFor) {
    run_tool::Workplace tool;
    fixtures::write_text(tool.dir / "notes.txt", "not a voice\n");
    // Five bytes, a figure both "info" cases expect to see in their message: "(5 Bytes)" in
    // German, "(5 bytes)" in English.
    fixtures::write_text(tool.dir / "cut.vpm", "abcde");
    struct Case {
        const char* language;
        const char* lcAll;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> err;
    };
    const std::string notes = tool.dir / "notes.txt", cut = tool.dir / "cut.vpm";
    // notes.txt is not a .vpm file, so "extract" fails with status 2 and two lines: the message,
    // then the usage line. cut.vpm is too short for a header, so "info" fails with status 1 and
    // one line. In the German cases both the quote marks and the wording change. LANGUAGE "en"
    // wins over a German LC_ALL.
    const Case cases[] = {
        // A usage error of the command line, then its usage line.
        {"de", "de_DE.UTF-8", {"extract", notes}, 2,
         {"tembrix-vpm extract: „" + notes + "“ ist keine .vpm-Datei",
          "Aufruf: tembrix-vpm extract VOICE.vpm [--force]"}},
        {"en", "de_DE.UTF-8", {"extract", notes}, 2,
         {"tembrix-vpm extract: '" + notes + "' is not a .vpm file", "usage: tembrix-vpm extract VOICE.vpm [--force]"}},
        {"", "C", {"extract", notes}, 2,
         {"tembrix-vpm extract: '" + notes + "' is not a .vpm file", "usage: tembrix-vpm extract VOICE.vpm [--force]"}},
        // LC_ALL speaks when LANGUAGE is unset.
        {"", "de_DE.UTF-8", {"extract", notes}, 2,
         {"tembrix-vpm extract: „" + notes + "“ ist keine .vpm-Datei",
          "Aufruf: tembrix-vpm extract VOICE.vpm [--force]"}},
        // A failure the core describes, with its figure where the language puts it.
        {"de", "de_DE.UTF-8", {"info", cut}, 1,
         {"tembrix-vpm: " + cut + ": die Datei ist zu kurz für den Header einer Sprachdatei (5 Bytes)"}},
        {"en", "C", {"info", cut}, 1, {"tembrix-vpm: " + cut + ": file is too short to hold a voice header (5 bytes)"}},
    };
    // stderr is compared line by line with the expected list, so the count of lines and every
    // character, quote marks included, must match. stdout must stay empty whether the run fails
    // with status 1 or 2.
    for (const Case& c : cases) {
        const run_tool::Result r = run_in(tool, c.language, c.lcAll, c.args);
        EXPECT_EQ(r.status, c.status) << c.language << " " << c.args[0];
        EXPECT_EQ(r.err_lines(), c.err) << "LANGUAGE=" << c.language << " LC_ALL=" << c.lcAll;
        EXPECT_EQ(r.out, "");
    }

    const run_tool::Result help = run_in(tool, "de", "de_DE.UTF-8", {"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    // rfind with position 0 only finds a match at the very start, so this checks that the help
    // text begins with the German usage line.
    EXPECT_EQ(help.out.rfind("Aufruf: tembrix-vpm COMMAND [ARGS]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("\nBefehle:\n"), std::string::npos) << help.out;
}

TEST(CliLanguage, WhatScriptsReadIsTheSameInEveryLanguage) {
    run_tool::Workplace tool;
    const std::string voice = tool.dir / "German.vpm";
    fixtures::write_file(voice, Voice::German(110).build());
    // Extracting under English leaves a German/ work folder next to the voice, which the "check"
    // run below reads.
    ASSERT_EQ(run_in(tool, "en", "C", {"extract", voice}).status, 0);
    // Removing one sample gives "check" exactly one "missing" row. Every other sample of the
    // fixture is reported as unreadable, which still yields a full table to compare.
    fs::remove(tool.dir / "German/sample_004.wav");  // missing; the fixture's others are no audio

    // The English run of each command is the reference. Each other language must print byte for
    // byte the same stdout with status 0, including "nl" under LC_ALL=C and "fr" under C.UTF-8.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"languages"}, {"info", voice}, {"check", voice}}) {
        const run_tool::Result english = run_in(tool, "en", "C", args);
        ASSERT_EQ(english.status, 0) << args[0] << ": " << english.err;
        ASSERT_FALSE(english.out.empty()) << args[0];
        for (const auto& [language, lcAll] : {std::pair{"de", "de_DE.UTF-8"}, {"fr", "C.UTF-8"}, {"nl", "C"}}) {
            const run_tool::Result other = run_in(tool, language, lcAll, args);
            EXPECT_EQ(other.status, 0) << other.err;
            EXPECT_EQ(other.out, english.out) << args[0] << " in " << language;
        }
    }
    // Even under German, the status words and the summary line of "check" stay in English, since
    // scripts parse them. Sample 4 is missing and the other 109 are unreadable, which makes 110
    // with problems.
    const run_tool::Result check = run_in(tool, "de", "de_DE.UTF-8", {"check", voice});
    EXPECT_NE(check.out.find("\n004\tAchte\t\t\t\t\tmissing\n"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("\t\t\tunreadable\n"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("\n110 samples, 110 with problems\n"), std::string::npos) << check.out;
}
