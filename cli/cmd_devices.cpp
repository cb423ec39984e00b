// tembrix-vpm devices: the playback and capture devices the sound system offers.
#include <cstdio>
#include <string>
#include <vector>

#include "audio/capture.h"
#include "cli/commands.h"

namespace {

const char kUsage[] = "tembrix-vpm devices";

}  // namespace

int cmd_devices(const Args& args) {
    if (wants_help(args)) {
        std::printf("usage: %s\n"
                    "Lists the sound devices, one a line: \"playback<TAB>NAME\" or \"capture<TAB>NAME\".\n"
                    "A capture NAME can be given to 'tembrix-vpm record --device'. Without --device,\n"
                    "the system's default device is used. A sound system that cannot list its\n"
                    "devices lists none.\n",
                    kUsage);
        return kExitOk;
    }
    if (!args.empty()) return usage_error("devices", kUsage, "unexpected argument '" + from_utf8(args[0]) + "'");
    for (const bool capture : {false, true}) {
        const Expected<std::vector<std::string>> names = Capture::ListDevices(capture);
        if (!names) return fail(message_of(names));
        for (const std::string& name : *names) print_line((capture ? "capture\t" : "playback\t") + from_utf8(name));
    }
    return kExitOk;
}
