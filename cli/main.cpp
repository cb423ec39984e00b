// tembrix-vpm: the editor's operations on voice files, for scripts and batch work.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>
#include <wx/init.h>

#include "cli/commands.h"
#include "cli/sound_commands.h"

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
};

const SoundCommand* sound_command(const char* name) {
    for (const SoundCommand& c : kSoundCommands)
        if (!std::strcmp(name, c.name)) return &c;
    return nullptr;
}

bool is_executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// The sound helper: beside this program, else where an installation puts it.
std::string sound_helper_path() {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    self[n] = '\0';
    std::string dir(self);
    dir.erase(dir.rfind('/') + 1);
    for (const std::string& candidate : {dir + kSoundHelper, dir + "../libexec/tembrix/" + kSoundHelper})
        if (is_executable(candidate)) return candidate;
    return {};
}

// Replaces this process with the helper running the same command line; returns
// only when that cannot be done.
int run_sound_command(int argc, char** argv) {
    const std::string helper = sound_helper_path();
    if (helper.empty()) {
        std::fprintf(stderr, "tembrix-vpm: %s needs %s, which is not installed beside tembrix-vpm\n", argv[1],
                     kSoundHelper);
        return kExitFailed;
    }
    std::vector<char*> args(argv, argv + argc + 1);
    args[0] = const_cast<char*>(helper.c_str());
    std::fflush(nullptr);
    ::execv(helper.c_str(), args.data());
    std::fprintf(stderr, "tembrix-vpm: cannot run %s: %s\n", helper.c_str(), std::strerror(errno));
    return kExitFailed;
}

void print_help(FILE* out) {
    std::fprintf(out,
                 "usage: tembrix-vpm COMMAND [ARGS]\n"
                 "FILE is a .vpm voice file or any file of a work folder (sample_000.bin, sample_NNN.wav).\n"
                 "Exit status: 0 success, 1 the operation failed, 2 usage error.\n\ncommands:\n");
    for (const Command& c : kCommands) std::fprintf(out, "  %-11s %s\n", c.name, c.summary);
    for (const SoundCommand& c : kSoundCommands) std::fprintf(out, "  %-11s %s\n", c.name, c.summary);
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
    if (sound_command(name)) return run_sound_command(argc, argv);
    wxInitializer wx;
    if (!wx.IsOk()) {
        std::fprintf(stderr, "tembrix-vpm: cannot initialise wxWidgets\n");
        return kExitFailed;
    }
    Args args(argv + 2, argv + argc);
    for (const Command& c : kCommands) {
        if (std::strcmp(name, c.name)) continue;
        // The readers allocate nothing a file only claims; should memory still run
        // out, the command fails with one line instead of an abort.
        try {
            return finish_output(c.run(args));
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "tembrix-vpm: %s: out of memory\n", name);
            return kExitFailed;
        }
    }
    std::fprintf(stderr, "tembrix-vpm: unknown command '%s'\n", name);
    print_help(stderr);
    return kExitUsage;
}
