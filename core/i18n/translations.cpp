#include "i18n/translations.h"

#include <clocale>
#include <cstdlib>
#include <wx/translation.h>

#include "base/translate.h"
#include "io/file_names.h"
#include "io/program_folder.h"

namespace {

// The variable's value, or "" when it is not set.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The catalogs' lookups for the texts of base/translate.h. They ask wxTranslations
// directly: wxGetTranslation() keeps each text it does not find in a shared set,
// which the threads that speak or check samples must not write to.
std::string translate_one(const char* english) {
    const wxTranslations* translations = wxTranslations::Get();
    const wxString* found = translations ? translations->GetTranslatedString(wxString::FromUTF8(english), "tembrix")
                                         : nullptr;
    return found ? found->utf8_string() : std::string(english);
}

std::string translate_plural(const char* one, const char* other, std::uint64_t n) {
    const wxTranslations* translations = wxTranslations::Get();
    const unsigned count = static_cast<unsigned>(n % 1000000);  // the plural rules look at the last digits only
    const wxString* found =
        translations ? translations->GetTranslatedString(wxString::FromUTF8(one), count, "tembrix") : nullptr;
    return found ? found->utf8_string() : std::string(n == 1 ? one : other);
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
    set_translator(translate_one, translate_plural);
    // The libraries' own messages (the toolkit's buttons and dialogs, the system's
    // error texts) follow the environment too. Only the messages' category: numbers
    // keep the C locale's form in every output.
    (void)std::setlocale(LC_MESSAGES, "");
}

wxString beside_program(const std::string& relative) {
    return file_name_text(running_program_folder() + "/" + relative);
}
