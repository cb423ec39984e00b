// tembrix-vpm revert: a sample back from the voice file its work folder came from.
#include <cstdio>

#include "cli/commands.h"
#include "voice/revert_sample.h"

namespace {

const char kUsage[] = "tembrix-vpm revert FILE N";

}  // namespace

int cmd_revert(const Args& args) {
    if (wants_help(args)) {
        std::printf("usage: %s\n"
                    "Writes sample N of a work folder back as the voice file it was extracted from\n"
                    "holds it: the work folder's path plus \".vpm\" (for the folder \"Voice\", \"Voice.vpm\").\n"
                    "Refused unless that voice file is there and its header equals the work folder's\n"
                    "header image. FILE is any file of the work folder, or that .vpm voice file.\n",
                    kUsage);
        return kExitOk;
    }
    if (args.size() < 2) return usage_error("revert", kUsage, args.empty() ? "missing FILE" : "missing N");
    if (args.size() > 2) return usage_error("revert", kUsage, "unexpected argument '" + from_utf8(args[2]) + "'");
    long n = 0;
    if (!parse_long(args[1], n))
        return usage_error("revert", kUsage, "N is a sample number, not '" + from_utf8(args[1]) + "'");
    Expected<VoiceSet> set = open_voice_set(from_utf8(args[0]));
    if (!set) return fail(set.error());
    const Result r = revert_sample(*set, n);
    if (!r) return fail(message_of(r));
    return kExitOk;
}
