// tembrix-vpm: the editor's operations on voice files, for scripts and batch work.
#include <cstdio>
#include <cstring>
#include <wx/init.h>
#include "cli/commands.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const Args&);
    const char* summary;
};

const Command kCommands[] = {
    {"languages", cmd_languages, "list the catalogue: key, LangId, HeaderSize, Tatoo, SampleCount, Name"},
    {"info", cmd_info, "FILE: header values and the matching languages"},
    {"sentences", cmd_sentences, "FILE [--sample N]: the voice file's sentences as the window lists them"},
    {"extract", cmd_extract, "VOICE.vpm: split a voice file into its work folder"},
    {"build", cmd_build, "FILE OUT.vpm: rebuild a voice file from a work folder"},
    {"set-langid", cmd_set_langid, "FILE KEY: set the language identifier byte"},
    {"play", cmd_play, "FILE --sample N | --sentence N: play to the end"},
};

void print_help(FILE* out) {
    std::fprintf(out,
                 "usage: tembrix-vpm COMMAND [ARGS]\n"
                 "FILE is a .vpm voice file or any file of a work folder (sample_000.bin, sample_NNN.wav).\n"
                 "Exit status: 0 success, 1 the operation failed, 2 usage error.\n\ncommands:\n");
    for (const Command& c : kCommands) std::fprintf(out, "  %-11s %s\n", c.name, c.summary);
    std::fprintf(out, "\n'tembrix-vpm COMMAND --help' describes a command.\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        print_help(stderr);
        return kExitUsage;
    }
    const char* name = argv[1];
    if (!std::strcmp(name, "--help") || !std::strcmp(name, "-h") || !std::strcmp(name, "help")) {
        print_help(stdout);
        return finish_output(kExitOk);
    }
    wxInitializer wx;
    if (!wx.IsOk()) {
        std::fprintf(stderr, "tembrix-vpm: cannot initialise wxWidgets\n");
        return kExitFailed;
    }
    Args args(argv + 2, argv + argc);
    for (const Command& c : kCommands)
        if (!std::strcmp(name, c.name)) return finish_output(c.run(args));
    std::fprintf(stderr, "tembrix-vpm: unknown command '%s'\n", name);
    print_help(stderr);
    return kExitUsage;
}
