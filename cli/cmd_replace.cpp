// tembrix-vpm replace: one sample from any audio file, converted to the voice's format.
#include <cstdio>

#include "cli/commands.h"
#include "convert/replace_sample.h"
#include "edit/edit_texts.h"

int cmd_replace(const Args& args) {
    ConvertOptions options;
    // Trimming and loudness matching stay on unless their --no- flag is given; denoise stays off
    // unless asked for.
    options.trim = !args.has("--no-trim");
    options.matchLoudness = !args.has("--no-loudness");
    options.denoise = args.has("--denoise");
    const long n = args.whole("N");
    Expected<VoiceSet> set = open_voice_set(from_utf8(args.text("FILE")));
    if (!set) return fail(set.error());
    ReplaceReport report;
    // replace_sample fills report, and replace_status turns it into the single line printed on
    // success.
    const Result r = replace_sample(*set, n, from_utf8(args.text("AUDIO")), options, &report);
    if (!r) return fail(r.error());
    print_line(replace_status(report));
    return kExitOk;
}
