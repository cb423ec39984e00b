// The language the texts are shown in: Tembrix's own catalog ("tembrix") and
// wxWidgets' stock texts, in the language the user's environment asks for. The
// English texts are the message ids, so English needs no catalog.
#pragma once
#include <string>
#include <vector>
#include <wx/string.h>

// The language the environment asks for, in gettext's order: the first entry of
// LANGUAGE, else LC_ALL, LC_MESSAGES, LANG (the first that is set and not empty),
// without its encoding and modifier ("de_DE.UTF-8@euro" gives "de_DE"). "C" and
// "POSIX" (and nothing set) give "en".
wxString user_language();

// Installs the translations of user_language() as wxWidgets' own, so that _()
// translates; the catalogs are looked for in `localeDirs` (each holding
// <lang>/LC_MESSAGES/tembrix.mo) before the places wxWidgets looks in itself.
// Called once at start, after wxWidgets is initialised.
void use_user_language(const std::vector<wxString>& localeDirs);

// `relative` (such as "../share/locale") taken from the running program's folder.
wxString beside_program(const std::string& relative);
