// The built-in language table, compiled in from core/lang/builtin_languages.ini.
#pragma once
#include <cstddef>

class language_list_t;

extern const unsigned char kBuiltinLanguages[];
extern const std::size_t kBuiltinLanguages_size;

// Loads the built-in table (ISO-8859-1 INI text) into `catalogue`, read as
// wxFileConfig reads it.
void load_builtin_languages(language_list_t& catalogue);
