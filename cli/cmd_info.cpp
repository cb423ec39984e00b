#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "voice/identify.h"
#include "lang/language.h"
#include "io/byte_source.h"
#include "voice/header.h"

namespace {

constexpr const char kUsage[] = "tembrix-vpm info FILE";

wxString key_or_none(const language_t* r) { return r ? r->key : wxString("none"); }

}  // namespace

int cmd_info(const Args& args) {
    if (wants_help(args)) {
        std::printf("usage: %s\n"
                    "FILE is a .vpm voice file or any file of a work folder (its header image is read).\n"
                    "Prints header-size, sample-count, tatoo, lang-id, language (the catalogue entry\n"
                    "matching HeaderSize, SampleCount and Tatoo, or none) and lang-id-language (the\n"
                    "entry with the same LangId, or none). Writes nothing.\n",
                    kUsage);
        return kExitOk;
    }
    if (args.empty()) return usage_error("info", kUsage, "missing FILE");
    if (args.size() > 1) return usage_error("info", kUsage, "unexpected argument '" + from_utf8(args[1]) + "'");

    const wxString file = from_utf8(args[0]);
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
    print_line(wxString::Format("tatoo: %d", int(int32_t(header.Tatoo))));
    print_line(wxString::Format("lang-id: %u", unsigned(header.LangId)));
    print_line("language: " + key_or_none(id.full));
    print_line("lang-id-language: " + key_or_none(id.langId));
    return kExitOk;
}
