// tembrix-vpm build: what the window's Save as does for a sample set.
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "lang/identify.h"
#include "lang/language.h"
#include "io/byte_source.h"
#include "voice/export.h"
#include "voice/names.h"

int cmd_build(const Args& args) {
    wxString base, reason;
    if (!resolve_sample_base(from_utf8(args.text("FILE")), base, reason)) return fail(reason);
    const wxString imagePath = header_image_path(base);
    std::unique_ptr<FileSource> image = open_source(imagePath, "the header image", reason);
    if (!image) return fail(reason);
    const language_t* language = identify_header(cli_catalogue(), *image).full;
    image.reset();
    if (!language)
        return fail("the sample set '" + base +
                    "' matches no catalogue language (header size, sample count and stamp); nothing written");

    const Result r = export_voice(base, language->HeaderSize, language->SampleCount, from_utf8(args.text("OUT.vpm")));
    if (!r) return fail(r.message());
    return kExitOk;
}
