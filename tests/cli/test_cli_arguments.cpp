// The command line as every command reads it: a usage error reads the same in every
// command and exits with 2, --help describes the tool and each command, and every
// command the tool lists runs (in tembrix-vpm or in its sound helper).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/run_tool.h"

namespace {

// Each command the README documents, in the order the tool's help lists them, with
// arguments it accepts; "@" stands for a voice file that is not there.
const std::vector<std::pair<std::string, std::vector<std::string>>> kCommands = {
    {"languages", {}},
    {"info", {"@"}},
    {"sentences", {"@"}},
    {"extract", {"@"}},
    {"build", {"@", "out.vpm"}},
    {"set-langid", {"@", "de"}},
    {"play", {"@", "--sample", "1"}},
    {"replace", {"@", "1", "take.wav"}},
    {"revert", {"@", "1"}},
    {"check", {"@"}},
    {"record", {"@", "1", "--seconds", "1"}},
    {"devices", {}},
    {"speak", {"@", "--all"}},
    {"voices", {}},
};

class CliArguments : public testing::Test {
protected:
    run_tool::Result Vpm(std::vector<std::string> args) const {
        for (std::string& a : args)
            if (a == "@") a = m_dir / "Missing.vpm";
        run_tool::Env env = run_tool::isolated_home(m_dir.path());
        env.emplace_back("SDL_AUDIODRIVER", "disk");
        env.emplace_back("SDL_DISKAUDIOFILE", m_dir / "output.raw");
        env.emplace_back("SDL_DISKAUDIOFILEIN", m_dir / "input.raw");
        return run_tool::vpm(args, env);
    }

    // The first line of `command --help`: what a usage error of that command repeats.
    std::string UsageLine(const std::string& command) const {
        const std::vector<std::string> lines = Vpm({command, "--help"}).out_lines();
        return lines.empty() ? std::string() : lines[0];
    }

    fixtures::TempDir m_dir;
};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The commands listed under "commands:" in the tool's help.
std::vector<std::string> listed(const run_tool::Result& help) {
    std::vector<std::string> names;
    bool inList = false;
    for (const std::string& line : help.out_lines()) {
        if (line == "commands:") inList = true;
        else if (inList && line.rfind("  ", 0) == 0) names.push_back(line.substr(2, line.find(' ', 2) - 2));
        else if (inList) break;
    }
    return names;
}

TEST_F(CliArguments, AUsageErrorReadsTheSameInEveryCommand) {
    struct Misuse {
        std::vector<std::string> args;
        std::string message;
    };
    std::vector<Misuse> misuses;
    for (const auto& [name, accepted] : kCommands) {
        const std::vector<std::string> args = with({name}, accepted);
        misuses.push_back({with(args, {"--bogus"}), "unknown option '--bogus'"});
        misuses.push_back({with(args, {"-x"}), "unknown option '-x'"});
        // speak takes every further argument as a sample number, voices one as its LANG (below).
        if (name != "speak" && name != "voices") misuses.push_back({with(args, {"extra"}), "unexpected argument 'extra'"});
    }
    const std::vector<Misuse> particular = {
        // An unknown option is named even where it stands before what it would have taken.
        {{"info", "--sample", "3", "x.vpm"}, "unknown option '--sample'"},
        {{"check", "-x"}, "unknown option '-x'"},
        {{"replace", "F", "3", "A", "-x"}, "unknown option '-x'"},
        {{"info", "a.vpm", "--", "-x"}, "unexpected argument '-x'"},
        {{"speak", "F", "3", "x"}, "N takes a whole number from 1 up, not 'x'"},
        {{"voices", "de", "x"}, "unexpected argument 'x'"},
        {{"info"}, "missing FILE"},
        {{"sentences"}, "missing FILE"},
        {{"extract"}, "missing VOICE.vpm"},
        {{"build", "F"}, "missing OUT.vpm"},
        {{"set-langid", "F"}, "missing KEY"},
        {{"play", "F"}, "missing --sample N or --sentence N"},
        {{"replace", "F", "1"}, "missing AUDIO"},
        {{"revert", "F"}, "missing N"},
        {{"check"}, "missing FILE"},
        {{"record", "F", "1"}, "missing --seconds S"},
        {{"record", "F", "1", "--seconds"}, "missing S after --seconds"},
        {{"sentences", "F", "--sample"}, "missing N after --sample"},
        {{"play", "F", "--sample", "1", "--sample", "2"}, "--sample given more than once"},
        {{"play", "F", "--sample", "1", "--sentence", "2"}, "give only one of --sample N or --sentence N"},
        {{"check", "F", "--fix=yes"}, "--fix takes no value, not 'yes'"},
        // Numbers: one wording for text, fractions and values out of range.
        {{"sentences", "F", "--sample", "x"}, "--sample takes a whole number from 1 up, not 'x'"},
        {{"play", "F", "--sample", "0"}, "--sample takes a whole number from 1 up, not '0'"},
        {{"play", "F", "--sentence", "195"}, "--sentence takes a whole number from 1 to 194, not '195'"},
        {{"replace", "F", "1.5", "A"}, "N takes a whole number, not '1.5'"},
        {{"revert", "F", "99999999999999999999"}, "N takes a whole number, not '99999999999999999999'"},
        {{"record", "F", "0", "--seconds", "1"}, "N takes a whole number from 1 up, not '0'"},
        {{"record", "F", "1", "--seconds", "0.5"}, "--seconds takes a number from 1 to 60, not '0.5'"},
        {{"record", "F", "1", "--seconds=61"}, "--seconds takes a number from 1 to 60, not '61'"},
        {{"record", "F", "1", "--seconds", "inf"}, "--seconds takes a number from 1 to 60, not 'inf'"},
    };
    misuses.insert(misuses.end(), particular.begin(), particular.end());

    std::map<std::string, std::string> usage;
    for (const auto& c : kCommands) usage[c.first] = UsageLine(c.first);
    for (const Misuse& m : misuses) {
        std::string shown;
        for (const std::string& a : m.args) shown += a + " ";
        SCOPED_TRACE(shown);
        const run_tool::Result r = Vpm(m.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_EQ(r.err_lines().size(), 2u) << r.err;
        EXPECT_EQ(r.err_lines()[0], "tembrix-vpm " + m.args[0] + ": " + m.message);
        EXPECT_EQ(r.err_lines()[1], usage[m.args[0]]);
    }
    EXPECT_FALSE(fixtures::exists(m_dir / "output.raw")) << "something was played";
}

TEST_F(CliArguments, AMissingOrUnknownCommandIsAUsageErrorOfTheTool) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "missing COMMAND"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"frobnicate", "info"}, "unknown command 'frobnicate'"},
        {{"--bogus", "info", "F"}, "unknown option '--bogus'"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        const run_tool::Result r = Vpm(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_EQ(r.err_lines().size(), 2u) << r.err;
        EXPECT_EQ(r.err_lines()[0], "tembrix-vpm: " + message);
        EXPECT_EQ(r.err_lines()[1].rfind("usage: tembrix-vpm COMMAND", 0), 0u) << r.err;
    }
}

TEST_F(CliArguments, HelpDescribesTheToolAndEachCommandWithItsOptions) {
    const run_tool::Result tool = Vpm({"--help"});
    EXPECT_EQ(tool.status, 0);
    EXPECT_EQ(tool.err, "");
    EXPECT_EQ(Vpm({"help"}).out, tool.out);
    std::vector<std::string> documented;
    for (const auto& c : kCommands) documented.push_back(c.first);
    EXPECT_EQ(listed(tool), documented) << tool.out;

    for (const auto& c : kCommands) {
        SCOPED_TRACE(c.first);
        const run_tool::Result help = Vpm({c.first, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        const std::vector<std::string> lines = help.out_lines();
        ASSERT_GT(lines.size(), 1u) << help.out;
        EXPECT_EQ(lines[0].rfind("usage: tembrix-vpm " + c.first, 0), 0u) << help.out;
        // Every option of the usage line has its own line.
        std::istringstream usage(lines[0]);
        for (std::string word; usage >> word;) {
            if (word.rfind("[", 0) == 0) word = word.substr(1, word.find_first_of(" ]") - 1);
            if (word.rfind("--", 0) != 0) continue;
            bool described = false;
            for (const std::string& line : lines) described = described || line.rfind("  " + word + " ", 0) == 0;
            EXPECT_TRUE(described) << word << " in\n" << help.out;
        }
        // Asked for anywhere, help wins over what else was given.
        EXPECT_EQ(Vpm(with(with({c.first}, c.second), {"extra", "-h"})).out, help.out);
    }
}

TEST_F(CliArguments, EveryCommandRuns) {
    // Each is given a voice file that is not there: the command itself refuses it
    // (exit 1), after the sound commands went to the helper; the two that take no
    // file list what they list.
    for (const auto& [name, accepted] : kCommands) {
        SCOPED_TRACE(name);
        const run_tool::Result r = Vpm(with({name}, accepted));
        EXPECT_EQ(r.status, accepted.empty() ? 0 : 1) << r.err;
        EXPECT_EQ(r.err.find("usage:"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("tembrix-vpm-sound"), std::string::npos) << r.err;
        if (!accepted.empty()) {
            EXPECT_NE(r.err.find("Missing"), std::string::npos) << r.err;
        }
    }
    // A negative number is a number, not an option: the command judges it.
    const run_tool::Result negative = Vpm({"revert", "@", "-1"});
    EXPECT_EQ(negative.status, 1) << negative.err;
    // After "--" an argument may begin with "-".
    const run_tool::Result dashed = Vpm({"info", "--", "-odd.vpm"});
    EXPECT_EQ(dashed.status, 1);
    EXPECT_NE(dashed.err.find("tembrix-vpm: -odd.vpm: cannot open"), std::string::npos) << dashed.err;
}

}  // namespace
