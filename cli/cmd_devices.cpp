// tembrix-vpm devices: the playback and capture devices the sound system offers.
#include <cstdio>
#include <string>
#include <vector>

#include "audio/capture.h"
#include "cli/commands.h"

int cmd_devices(const Args&) {
    for (const bool capture : {false, true}) {
        const Expected<std::vector<std::string>> names = Capture::ListDevices(capture);
        if (!names) return fail(message_of(names));
        for (const std::string& name : *names) print_line((capture ? "capture\t" : "playback\t") + from_utf8(name));
    }
    return kExitOk;
}
