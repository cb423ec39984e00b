#include "lang/builtin_table.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "lang/language.h"

void load_builtin_languages(language_list_t& catalogue) {
    wxLogNull quiet;
    wxMemoryInputStream in(kBuiltinLanguages, kBuiltinLanguages_size);
    // Made from a stream, the configuration has no file name and writes nothing.
    wxFileConfig table(in, wxConvISO8859_1);
    table.SetExpandEnvVars(false);
    load_languages(catalogue, table);
}
