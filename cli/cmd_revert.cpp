// tembrix-vpm revert: a sample back from the voice file its work folder came from.
#include <cstdio>

#include "cli/commands.h"
#include "voice/revert_sample.h"

int cmd_revert(const Args& args) {
    const long n = args.whole("N");
    Expected<VoiceSet> set = open_voice_set(from_utf8(args.text("FILE")));
    if (!set) return fail(set.error());
    const Result r = revert_sample(*set, n);
    if (!r) return fail(r.error());
    return kExitOk;
}
