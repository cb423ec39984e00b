// tembrix-vpm revert: a sample back from the voice file its work folder came from.
#include <cstdio>

#include "cli/commands.h"
#include "convert/revert_sample.h"

int cmd_revert(const Args& args) {
    const long n = args.whole("N");
    wxString base, reason;
    if (!resolve_sample_base(from_utf8(args.text("FILE")), base, reason)) return fail(reason);
    const Result r = revert_sample(base, n);
    if (!r) return fail(r.message());
    return kExitOk;
}
