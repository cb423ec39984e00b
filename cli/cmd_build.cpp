// tembrix-vpm build: what the window's Save as does for a sample set.
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "voice/identify.h"
#include "lang/language.h"
#include "io/byte_source.h"
#include "voice/export.h"
#include "voice/names.h"

namespace {

const char kUsage[] = "tembrix-vpm build FILE OUT.vpm";

}  // namespace

int cmd_build(const Args& args) {
    if (wants_help(args)) {
        std::printf("usage: %s\n"
                    "Rebuilds a voice file from a work folder: the header from its header image, a new\n"
                    "sample table from the sizes of its sample files, then the sample files themselves.\n"
                    "FILE is any file of the work folder (sample_000.bin, sample_NNN.wav), or the .vpm\n"
                    "voice file it was extracted from. The set must match a catalogue language fully\n"
                    "(header size, sample count and stamp); its header size and sample count are used.\n"
                    "OUT.vpm is replaced only when the new file is complete; on failure it is left as it was.\n",
                    kUsage);
        return kExitOk;
    }
    if (args.size() < 2) return usage_error("build", kUsage, args.empty() ? "missing FILE" : "missing OUT.vpm");
    if (args.size() > 2) return usage_error("build", kUsage, "unexpected argument '" + from_utf8(args[2]) + "'");

    Expected<VoiceSet> set = open_voice_set(from_utf8(args[0]));
    if (!set) return fail(set.error());
    if (!set->Language())
        return fail("the sample set '" + set->SampleBase() +
                    "' matches no catalogue language (header size, sample count and stamp); nothing written");

    const Result r = export_voice(*set, from_utf8(args[1]));
    if (!r) return fail(message_of(r));
    return kExitOk;
}
