#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "voice/identify.h"
#include "lang/language.h"
#include "io/byte_source.h"
#include "voice/header.h"
#include "voice/names.h"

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

    Target target;
    wxString reason;
    if (!resolve_target(from_utf8(args[0]), target, reason)) return fail(reason);
    const wxString path = target.isVoiceFile ? target.path : header_image_path(target.sampleBase);
    std::unique_ptr<FileSource> src = open_source(path, "", reason);
    if (!src) return fail(reason);

    VoiceHeader header;
    const bool ok = target.isVoiceFile ? check_voice_file(*src, header, nullptr, &reason)
                                       : check_header_image(*src, header, &reason);
    if (!ok) return fail(path + ": " + reason);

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
