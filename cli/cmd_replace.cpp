// tembrix-vpm replace: one sample from any audio file, converted to the voice's format.
#include <cstdio>

#include "cli/commands.h"
#include "convert/replace_sample.h"

int cmd_replace(const Args& args) {
    ConvertOptions options;
    options.trim = !args.has("--no-trim");
    options.matchLoudness = !args.has("--no-loudness");
    const long n = args.whole("N");
    wxString base, reason;
    if (!resolve_sample_base(from_utf8(args.text("FILE")), base, reason)) return fail(reason);
    ReplaceReport report;
    const Result r = replace_sample(base, n, from_utf8(args.text("AUDIO")), options, &report);
    if (!r) return fail(r.message());
    print_line(replace_summary(report));
    return kExitOk;
}
