// tembrix-vpm extract: what the window's Open does with a voice file.
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "lang/identify.h"
#include "io/byte_source.h"
#include "voice/import.h"
#include "voice/names.h"

int cmd_extract(const Args& args) {
    const wxString voice = from_utf8(args.text("VOICE.vpm"));
    if (!has_extension(voice, ".vpm")) return usage_error(args, "'" + voice + "' is not a .vpm file");

    wxString base;
    const Result r = import_voice(voice, &base);
    if (!r) return fail(r.message());
    // Opening the new set identifies it; an unknown voice gets its description file.
    // Without it the work folder is still whole: said, but no failure.
    if (std::unique_ptr<FileSource> image = FileSource::Open(header_image_path(base))) {
        Result described;
        identify_voice(*image, nullptr, base, cli_catalogue(), &described);
        if (!described) std::fprintf(stderr, "tembrix-vpm: %s\n", static_cast<const char*>(described.message().utf8_str()));
    }
    print_line(base);
    return kExitOk;
}
