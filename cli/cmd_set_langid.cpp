// tembrix-vpm set-langid: what the window's Change language ID does.
#include <cstdio>

#include "cli/commands.h"
#include "lang/language.h"
#include "voice/lang_id.h"
#include "voice/names.h"

namespace {

const char kUsage[] = "tembrix-vpm set-langid FILE KEY";

}  // namespace

int cmd_set_langid(const Args& args) {
    if (wants_help(args)) {
        std::printf("usage: %s\n"
                    "Sets the language identifier (byte 18) to that of catalogue entry KEY (see\n"
                    "'tembrix-vpm languages'; its low 8 bits are written). Every other byte is kept.\n"
                    "FILE is a .vpm voice file, changed itself, or any file of a work folder, whose\n"
                    "header image is changed (it reaches a voice file with the next build).\n"
                    "The file is replaced through FILE.tmp only when the new content is on disk.\n",
                    kUsage);
        return kExitOk;
    }
    if (args.size() < 2) return usage_error("set-langid", kUsage, args.empty() ? "missing FILE" : "missing KEY");
    if (args.size() > 2)
        return usage_error("set-langid", kUsage, "unexpected argument '" + from_utf8(args[2]) + "'");

    const wxString key = from_utf8(args[1]);
    const language_t* language = cli_catalogue().find(key);
    if (!language)
        return usage_error("set-langid", kUsage,
                           "unknown language key '" + key + "' (see 'tembrix-vpm languages')");

    const wxString file = from_utf8(args[0]);
    const uint8_t langId = uint8_t(language->LangId & 0xFF);
    Result r;
    if (names_voice_file(file)) {
        r = change_language_id(file, langId);
    } else {
        Expected<VoiceSet> set = open_voice_set(file);
        if (!set) return fail(set.error());
        r = change_language_id(*set, langId);
    }
    if (!r) return fail(message_of(r));
    return kExitOk;
}
