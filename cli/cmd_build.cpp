// tembrix-vpm build: what the window's Save as does for a sample set.
#include <cstdio>
#include <memory>
#include <wx/translation.h>

#include "cli/commands.h"
#include "io/file_names.h"
#include "voice/identify.h"
#include "lang/language.h"
#include "io/byte_source.h"
#include "voice/export.h"

// Returns fail's status when the set cannot be opened, matches no catalogue language fully, or
// cannot be exported; kExitOk only once export_voice reports success.
int cmd_build(const Args& args) {
    Expected<VoiceSet> set = open_voice_set(file_name_text(args.text("FILE")));
    if (!set) return fail(set.error());
    // Language() is null without a full catalogue match, and the build stops here, before
    // export_voice is called.
    if (!set->Language())
        return fail(wxString::Format(_("the sample set '%s' matches no catalogue language (header size, sample "
                                       "count and stamp); nothing written"),
                                     set->SampleBase()));

    const Result r = export_voice(*set, file_name_text(args.text("OUT.vpm")));
    if (!r) return fail(r.error());
    return kExitOk;
}
