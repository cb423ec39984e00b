// The window's menus in the language the environment asks for: Tembrix's own
// catalogs (as built, in the build's share/locale) and wxWidgets' stock texts.
#include <wx/menu.h>
#include <wx/stockitem.h>
#include <wx/translation.h>

#include <cstdlib>
#include <optional>

#include "i18n/translations.h"
#include "wx_test_support.h"

namespace {

const char* const kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Each case sets the four variables gettext reads (nullptr: unset) and names the
// labels the menus must then show.
struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* titles[3];
    const char* open;
    const char* recent;
    const char* cancel;  // wxWidgets' stock Cancel button
};

const Case kCases[] = {
    {"de", nullptr, nullptr, nullptr, {"&Datei", "&Bearbeiten", "&Hilfe"}, "&Öffnen\tCtrl+O", "Zuletzt &geöffnet",
     "Ab&brechen"},
    {nullptr, nullptr, nullptr, "C", {"&File", "&Edit", "&Help"}, "&Open\tCtrl+O", "Open &recent", "&Cancel"},
    {"", nullptr, nullptr, nullptr, {"&File", "&Edit", "&Help"}, "&Open\tCtrl+O", "Open &recent", "&Cancel"},
    // LC_ALL comes before LANG; the encoding is no part of the language.
    {nullptr, "fr_FR.UTF-8", nullptr, "de_DE.UTF-8", {"&Fichier", "&Édition", "&Aide"}, "&Ouvrir\tCtrl+O",
     "Ouvrir un fichier &récent", nullptr},
    {nullptr, nullptr, "es_ES.UTF-8", "C", {"&Archivo", "&Editar", "A&yuda"}, "&Abrir\tCtrl+O", "Abrir &reciente",
     nullptr},
    // LANGUAGE's first choice, its region falling back to the language's catalog.
    {"it_CH:de", nullptr, nullptr, "C", {"&File", "&Modifica", "&Aiuto"}, "&Apri\tCtrl+O", "Apri &recenti",
     nullptr},
    {"nl", nullptr, nullptr, "C", {"&Bestand", "Be&werken", "&Help"}, "&Openen\tCtrl+O", "&Recent geopend",
     nullptr},
};

class MenuLanguage : public testing::Test {
protected:
    void SetUp() override {
        for (size_t i = 0; i < std::size(kLocaleVariables); ++i)
            if (const char* value = std::getenv(kLocaleVariables[i])) m_saved[i] = value;
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kLocaleVariables); ++i) Set(kLocaleVariables[i], m_saved[i]);
        // The other tests read the English texts.
        wxTranslations::Set(nullptr);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    static void Set(const char* name, const char* value) {
        Set(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    fixtures::TempDir tmp;
    ScopedStateHome stateHome;
    FakeDialogs dialogs;

private:
    std::optional<std::string> m_saved[std::size(kLocaleVariables)];
};

TEST_F(MenuLanguage, MenusSpeakTheLanguageTheEnvironmentAsksFor) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "LANGUAGE=" << (c.language ? c.language : "(unset)")
                                        << " LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
                                        << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)")
                                        << " LANG=" << (c.lang ? c.lang : "(unset)"));
        Set("LANGUAGE", c.language);
        Set("LC_ALL", c.lcAll);
        Set("LC_MESSAGES", c.lcMessages);
        Set("LANG", c.lang);
        use_user_language({TEMBRIX_BUILD_LOCALE_DIR});

        auto config = EmptyConfig();
        auto* frame = NewFrame(TestCatalogue(), config.get(), tmp / "config.ini", dialogs);
        wxMenuBar* bar = frame->GetMenuBar();
        ASSERT_EQ(bar->GetMenuCount(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(bar->GetMenuLabel(i), wxString::FromUTF8(c.titles[i]));
        EXPECT_EQ(bar->GetLabel(ID_OPEN), wxString::FromUTF8(c.open));
        EXPECT_EQ(bar->GetLabel(ID_OPEN_RECENT), wxString::FromUTF8(c.recent));
        if (c.cancel) {
            EXPECT_EQ(wxGetStockLabel(wxID_CANCEL), wxString::FromUTF8(c.cancel));
        }
        DestroyNow(frame);
    }
}

}  // namespace
