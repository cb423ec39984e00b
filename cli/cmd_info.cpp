/*
 * Prints a voice's header fields and the catalogue entries they match, from either a .vpm voice
 * file or the set of a work folder. For a voice file, check_voice_file supplies the header;
 * otherwise the opened set does. match_voice then gives the full match and the LangId match, and
 * each is printed as its key or "none".
 */
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "io/file_names.h"
#include "voice/identify.h"
#include "lang/language.h"
#include "io/byte_source.h"
#include "voice/header.h"

namespace {

wxString key_or_none(const language_t* r) { return r ? r->key : wxString("none"); }

}  // namespace

int cmd_info(const Args& args) {
    const wxString file = file_name_text(args.text("FILE"));
    VoiceHeader header;
    if (names_voice_file(file)) {
        Expected<std::unique_ptr<FileSource>> voice = FileSource::Open(file);
        if (!voice) return fail(voice.error());
        Expected<VoiceHeader> checked = check_voice_file(**voice);
        if (!checked) return fail(file + ": " + from_utf8(checked.error().detail()));
        header = *checked;
    } else {
        Expected<VoiceSet> set = open_voice_set(file);
        if (!set) return fail(set.error());
        header = set->Header();
    }

    // The pure matcher: identifying here must never write the description file.
    const Identification id = match_voice(cli_catalogue(), header);
    print_line(wxString::Format("header-size: %d", int(header.HeaderSize)));
    print_line(wxString::Format("sample-count: %u", unsigned(header.SampleCount)));
    // Tatoo is reinterpreted as a signed 32-bit value before printing, so a stored value with the
    // top bit set reads negative.
    print_line(wxString::Format("tatoo: %d", int(int32_t(header.Tatoo))));
    print_line(wxString::Format("lang-id: %u", unsigned(header.LangId)));
    print_line("language: " + key_or_none(id.full));
    print_line("lang-id-language: " + key_or_none(id.langId));
    return kExitOk;
}
