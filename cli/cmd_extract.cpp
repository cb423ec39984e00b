// tembrix-vpm extract: what the window's Open does with a voice file.
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "voice/identify.h"
#include "io/byte_source.h"
#include "voice/import.h"
#include "voice/names.h"

namespace {

const char kUsage[] = "tembrix-vpm extract VOICE.vpm";

}  // namespace

int cmd_extract(const Args& args) {
    if (wants_help(args)) {
        std::printf("usage: %s\n"
                    "Splits a voice file into its work folder beside it (VOICE/sample_000.bin, the header\n"
                    "image, and VOICE/sample_NNN.wav, one file per sample) and prints the sample base path.\n"
                    "An existing work folder is reused: its files of the same names are replaced (a link\n"
                    "there is replaced, never written through), others are left alone. All new files are\n"
                    "written before any takes its place, so a failure leaves the folder as it was.\n"
                    "A malformed voice file is refused before anything is created.\n"
                    "For a voice the catalogue does not know, VOICE/sample_langdesc.ini describes it, as\n"
                    "the editor writes it when it opens the voice.\n",
                    kUsage);
        return kExitOk;
    }
    if (args.empty()) return usage_error("extract", kUsage, "missing VOICE.vpm");
    if (args.size() > 1) return usage_error("extract", kUsage, "unexpected argument '" + from_utf8(args[1]) + "'");
    const wxString voice = from_utf8(args[0]);
    if (!has_extension(voice, ".vpm")) return usage_error("extract", kUsage, "'" + voice + "' is not a .vpm file");

    wxString base;
    const Result r = import_voice(voice, &base);
    if (!r) return fail(message_of(r));
    // Opening the new set identifies it; an unknown voice gets its description file.
    // Without it the work folder is still whole: said, but no failure.
    if (Expected<VoiceSet> set = VoiceSet::Load(base, cli_catalogue())) {
        const Result described = describe_unknown_voice(*set);
        if (!described) std::fprintf(stderr, "tembrix-vpm: %s\n", described.message().c_str());
    }
    print_line(base);
    return kExitOk;
}
