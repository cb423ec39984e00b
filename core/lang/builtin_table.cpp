/*
 * Passes the compiled-in language table to the shared INI loader.
 */
#include "lang/builtin_table.h"

#include "lang/language.h"

void load_builtin_languages(language_list_t& catalogue) {
    load_languages(catalogue, reinterpret_cast<const char*>(kBuiltinLanguages), kBuiltinLanguages_size);
}
