#include <cstdio>

#include "cli/commands.h"
#include "lang/language.h"

namespace {

constexpr const char kUsage[] = "tembrix-vpm languages";

}  // namespace

int cmd_languages(const Args& args) {
    if (wants_help(args)) {
        std::printf("usage: %s\n"
                    "Lists the language catalogue (built-in table, then config.ini), one entry a line:\n"
                    "key<TAB>LangId<TAB>HeaderSize<TAB>Tatoo<TAB>SampleCount<TAB>Name\n",
                    kUsage);
        return kExitOk;
    }
    if (!args.empty()) return usage_error("languages", kUsage, "unexpected argument '" + from_utf8(args[0]) + "'");
    for (const language_t* r : cli_catalogue())
        print_line(wxString::Format("%s\t%d\t%d\t%d\t%d\t%s", r->key, int(r->LangId), int(r->HeaderSize),
                                    int(r->Tatoo), int(r->SampleCount), r->Name));
    return kExitOk;
}
