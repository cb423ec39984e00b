// tembrix-vpm set-langid: what the window's Change language ID does.
#include <cstdio>

#include "cli/commands.h"
#include "lang/language.h"
#include "voice/lang_id.h"
#include "voice/names.h"

int cmd_set_langid(const Args& args) {
    const wxString key = from_utf8(args.text("KEY"));
    const language_t* language = cli_catalogue().find(key);
    if (!language)
        return usage_error(args, "unknown language key '" + key + "' (see 'tembrix-vpm languages')");

    Target target;
    wxString reason;
    if (!resolve_target(from_utf8(args.text("FILE")), target, reason)) return fail(reason);
    const wxString path = target.isVoiceFile ? target.path : header_image_path(target.sampleBase);
    const Result r = change_language_id(path, uint8_t(language->LangId & 0xFF));
    if (!r) return fail(r.message());
    return kExitOk;
}
