/*
 * Prints each catalogue entry as one tab-separated line: key, LangId, HeaderSize, Tatoo,
 * SampleCount, then Name.
 */
#include <cstdio>

#include "cli/commands.h"
#include "lang/language.h"

int cmd_languages(const Args&) {
    for (const language_t* r : cli_catalogue())
        print_line(wxString::Format("%s\t%d\t%d\t%d\t%d\t%s", r->key, int(r->LangId), int(r->HeaderSize),
                                    int(r->Tatoo), int(r->SampleCount), r->Name));
    return kExitOk;
}
