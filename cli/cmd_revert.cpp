// tembrix-vpm revert: a sample back from the voice file its work folder came from.
#include <cstdio>

#include "cli/commands.h"
#include "io/file_names.h"
#include "voice/revert_sample.h"

int cmd_revert(const Args& args) {
    const long n = args.whole("N");
    Expected<VoiceSet> set = open_voice_set(file_name_text(args.text("FILE")));
    if (!set) return fail(set.error());
    const Result r = revert_sample(*set, n);
    if (!r) return fail(r.error());
    return kExitOk;
}
