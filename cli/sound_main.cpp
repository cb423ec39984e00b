// tembrix-vpm-sound: the sound commands of tembrix-vpm, which hands them over to
// this program (see cli/sound_commands.h). Run as "tembrix-vpm-sound COMMAND ARGS".
#include <cstdio>
#include <cstring>
#include <new>
#include <wx/init.h>

#include "cli/commands.h"
#include "cli/sound_commands.h"

namespace {

struct Runner {
    const char* name;
    int (*run)(const Args&);
};

const Runner kRunners[] = {
    {"play", cmd_play},
    {"replace", cmd_replace},
    {"revert", cmd_revert},
    {"check", cmd_check},
    {"record", cmd_record},
    {"devices", cmd_devices},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tembrix-vpm COMMAND [ARGS] (this helper runs its sound commands)\n");
        return kExitUsage;
    }
    wxInitializer wx;
    if (!wx.IsOk()) {
        std::fprintf(stderr, "tembrix-vpm: cannot initialise wxWidgets\n");
        return kExitFailed;
    }
    const Args args(argv + 2, argv + argc);
    for (const Runner& r : kRunners) {
        if (std::strcmp(argv[1], r.name)) continue;
        // As in tembrix-vpm: should memory run out, one line instead of an abort.
        try {
            return finish_output(r.run(args));
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "tembrix-vpm: %s: out of memory\n", argv[1]);
            return kExitFailed;
        }
    }
    std::fprintf(stderr, "tembrix-vpm: unknown command '%s'\n", argv[1]);
    return kExitUsage;
}
