// tembrix-vpm set-langid: what the window's Change language ID does.
#include <cstdio>
#include <wx/translation.h>

#include "cli/commands.h"
#include "io/file_names.h"
#include "lang/language.h"
#include "voice/lang_id.h"

int cmd_set_langid(const Args& args) {
    const wxString key = from_utf8(args.text("KEY"));
    // An unknown key is a usage error (exit 2), caught before FILE is opened.
    const language_t* language = cli_catalogue().find(key);
    if (!language)
        return usage_error(args, wxString::Format(_("unknown language key '%s' (see 'tembrix-vpm languages')"), key));

    const wxString file = file_name_text(args.text("FILE"));
    // Only the low 8 bits of LangId fit the one-byte field; for example, a LangId of 0x1234 writes
    // 0x34.
    const uint8_t langId = uint8_t(language->LangId & 0xFF);
    Result r;
    // A .vpm file is changed in place; anything else is opened as a work folder's set, and its
    // header image is changed.
    if (names_voice_file(file)) {
        r = change_language_id(file, langId);
    } else {
        Expected<VoiceSet> set = open_voice_set(file);
        if (!set) return fail(set.error());
        r = change_language_id(*set, langId);
    }
    if (!r) return fail(r.error());
    return kExitOk;
}
