// tembrix-vpm replace: one sample from any audio file, converted to the voice's format.
#include <cstdio>

#include "cli/commands.h"
#include "convert/replace_sample.h"
#include "edit/edit_texts.h"

namespace {

const char kUsage[] = "tembrix-vpm replace FILE N AUDIO [--no-trim] [--no-loudness]";

void print_help() {
    std::printf(
        "usage: %s\n"
        "Replaces sample N of a work folder with AUDIO, any file libsndfile reads (WAV of every\n"
        "kind, AIFF, FLAC, Ogg Vorbis, Opus, MP3; at most 60 s), converted to the voice's own\n"
        "format: the rate, channels and codec most of its samples share (IMA ADPCM keeps the\n"
        "voice's block size). The audio is mixed down, resampled, trimmed of silence before and\n"
        "after (below -45 dBFS, keeping 30 ms), levelled to the median loudness (EBU R128) of the\n"
        "other samples and limited so that no peak passes -1 dBFS; 8-bit samples get dither.\n"
        "FILE is any file of the work folder, or the .vpm voice file it was extracted from.\n"
        "The sample file is replaced only when the new one is complete. Prints one line:\n"
        "\"Sample NNN replaced (S s, D LU)\", D being the loudness left from the voice's median.\n"
        "  --no-trim       keep the silence before and after the sound\n"
        "  --no-loudness   keep the audio's own level (only what would clip is limited)\n",
        kUsage);
}

}  // namespace

int cmd_replace(const Args& args) {
    if (wants_help(args)) {
        print_help();
        return kExitOk;
    }
    ConvertOptions options;
    Args positional;
    for (const std::string& a : args) {
        if (a == "--no-trim") options.trim = false;
        else if (a == "--no-loudness") options.matchLoudness = false;
        else if (a.size() > 2 && a.compare(0, 2, "--") == 0)
            return usage_error("replace", kUsage, "unknown option '" + from_utf8(a) + "'");
        else positional.push_back(a);
    }
    if (positional.size() < 3)
        return usage_error("replace", kUsage,
                           positional.empty() ? "missing FILE" : positional.size() == 1 ? "missing N" : "missing AUDIO");
    if (positional.size() > 3)
        return usage_error("replace", kUsage, "unexpected argument '" + from_utf8(positional[3]) + "'");
    long n = 0;
    if (!parse_long(positional[1], n))
        return usage_error("replace", kUsage, "N is a sample number, not '" + from_utf8(positional[1]) + "'");

    wxString base, reason;
    if (!resolve_sample_base(from_utf8(positional[0]), base, reason)) return fail(reason);
    ReplaceReport report;
    const Result r = replace_sample(base, n, from_utf8(positional[2]), options, &report);
    if (!r) return fail(message_of(r));
    print_line(replace_status(report));
    return kExitOk;
}
