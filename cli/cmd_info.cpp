#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "lang/identify.h"
#include "lang/language.h"
#include "io/byte_source.h"
#include "voice/header.h"
#include "voice/names.h"

namespace {

wxString key_or_none(const language_t* r) { return r ? r->key : wxString("none"); }

}  // namespace

int cmd_info(const Args& args) {
    Target target;
    wxString reason;
    if (!resolve_target(from_utf8(args.text("FILE")), target, reason)) return fail(reason);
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
