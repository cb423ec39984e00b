// The editor's command line: `tembrix [FILE]`, --help, --version.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "io/file_names.h"
#include "version.h"

namespace {

// Builds argv as a real launch would, with a program path at index 0 and then the arguments. The
// pointers point into the strings of the by-value `args`, which live until parse_command_line
// returns.
CommandLine Parse(std::vector<std::string> args) {
    std::vector<char*> argv{const_cast<char*>("/usr/bin/tembrix")};
    for (std::string& a : args) argv.push_back(a.data());
    return parse_command_line(int(argv.size()), argv.data());
}

// The directory that relative file arguments are expected to be resolved against. It is empty if
// getcwd fails, for example on a path longer than the 4096-byte buffer.
std::string Cwd() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? buf : "";
}

TEST(CommandLine, FileIsTakenAsAnAbsolutePath) {
    struct Case {
        std::vector<std::string> args;
        wxString file;
    } cases[] = {
        {{}, ""},
        {{"/v/German.vpm"}, "/v/German.vpm"},
        {{"German.vpm"}, Cwd() + "/German.vpm"},
        {{"./w/../German.vpm"}, Cwd() + "/German.vpm"},
        {{"--", "-odd.vpm"}, Cwd() + "/-odd.vpm"},
        {{"file:///v/My%20Voice.vpm"}, "/v/My Voice.vpm"},
        {{"/v/Deutsch \xC3\xA4.vpm"}, wxString::FromUTF8("/v/Deutsch \xC3\xA4.vpm")},
        // Latin-1 from a FAT device: the same bytes again when the file is opened.
        {{"/v/caf\xE9.vpm"}, file_name_text("/v/caf\xE9.vpm")},
    };
    for (const Case& c : cases) {
        const CommandLine cl = Parse(c.args);
        EXPECT_EQ(cl.action, CommandLine::Run) << cl.text;
        EXPECT_EQ(cl.file, c.file) << (c.args.empty() ? "(none)" : c.args.back());
        // For absolute arguments the parsed name must turn back into the very bytes given, so a
        // Latin-1 name from a FAT device still opens the same file. Relative and file: URL
        // arguments are skipped because their text changes on the way.
        if (!c.args.empty() && c.args.back()[0] == '/') {
            EXPECT_EQ(file_name_bytes(cl.file), c.args.back());
        }
    }
}

TEST(CommandLine, HelpAndVersionAnswerWithoutRunning) {
    for (const char* help : {"--help", "-h"}) {
        // A file follows the help flag, so the action must still be Help, not Run.
        const CommandLine cl = Parse({help, "German.vpm"});
        EXPECT_EQ(cl.action, CommandLine::Help);
        EXPECT_NE(cl.text.Find("Usage: tembrix"), wxNOT_FOUND) << cl.text;
        EXPECT_NE(cl.text.Find("--version"), wxNOT_FOUND) << cl.text;
    }
    const CommandLine version = Parse({"--version"});
    EXPECT_EQ(version.action, CommandLine::Version);
    EXPECT_EQ(version.text, wxString("Tembrix ") + tembrix_version() + "\n");
}

TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--bogus"}, "bogus"},
        {{"a.vpm", "b.vpm"}, "b.vpm"},
    };
    for (const Case& c : cases) {
        const CommandLine cl = Parse(c.args);
        // Each error names the argument at fault, such as "b.vpm" as a second file, shows the
        // usage line and keeps no file.
        EXPECT_EQ(cl.action, CommandLine::Error) << c.said;
        EXPECT_NE(cl.text.Find(c.said), wxNOT_FOUND) << cl.text;
        EXPECT_NE(cl.text.Find("Usage: tembrix"), wxNOT_FOUND) << cl.text;
        EXPECT_EQ(cl.file, "");
    }
}

}  // namespace
