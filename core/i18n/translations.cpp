#include "i18n/translations.h"

#include <cstdlib>
#include <wx/translation.h>

#include "io/file_names.h"
#include "io/program_folder.h"

namespace {

// The variable's value, or "" when it is not set.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

wxString user_language() {
    // LANGUAGE is a list of preferences ("de_AT:de"): the first one counts, and
    // wxWidgets falls back from "de_AT" to "de" on its own.
    std::string lang = env("LANGUAGE");
    lang = lang.substr(0, lang.find(':'));
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!lang.empty()) break;
        lang = env(name);
    }
    lang = lang.substr(0, lang.find_first_of(".@"));
    if (lang.empty() || lang == "C" || lang == "POSIX") return "en";
    return wxString::FromUTF8(lang);
}

void use_user_language(const std::vector<wxString>& localeDirs) {
    for (const wxString& dir : localeDirs) wxFileTranslationsLoader::AddCatalogLookupPathPrefix(dir);
    auto* translations = new wxTranslations;
    translations->SetLanguage(user_language());
    // A missing catalog leaves that domain's texts in English, which is no error.
    (void)translations->AddStdCatalog();
    (void)translations->AddCatalog("tembrix");
    wxTranslations::Set(translations);
}

wxString beside_program(const std::string& relative) {
    return file_name_text(running_program_folder() + "/" + relative);
}
