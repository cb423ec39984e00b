// Inputs that broke the readers once (found by the fuzz targets in fuzz/), kept
// as tiny files in tests/data: each is read to a sound result without tripping
// an assertion, which the window would show as a dialog.
#include <gtest/gtest.h>

#include <string>
#include <wx/debug.h>
#include <wx/fileconf.h>

#include "config/configuration.h"
#include "lang/language.h"
#include "support/fixtures.h"

namespace {

std::string data_file(const char* name) { return std::string(TEMBRIX_TEST_DATA) + "/" + name; }

// Counts wx assertion failures while it lives.
class AssertCounter {
public:
    AssertCounter() : m_old(wxSetAssertHandler(&AssertCounter::Count)) { s_count = 0; }
    ~AssertCounter() { wxSetAssertHandler(m_old); }
    int count() const { return s_count; }

private:
    static void Count(const wxString&, int, const wxString&, const wxString&, const wxString&) { ++s_count; }
    static inline int s_count = 0;
    wxAssertHandler_t m_old;
};

}  // namespace

TEST(MalformedInput, ConfigWithARepeatedGroupAndANamelessEntryIsReadWithoutAssertions) {
    fixtures::TempDir dir;
    fixtures::write_file(dir / "config.ini", fixtures::read_file(data_file("config_repeated_group.ini")));
    language_list_t catalogue;
    AssertCounter asserts;
    const auto config = read_user_config(wxString::FromUTF8(dir.path()), catalogue).value();
    EXPECT_EQ(asserts.count(), 0);
    ASSERT_TRUE(config);
    // The repeated group's entries join the first; the nameless line is passed over.
    const language_t* de = catalogue.find("de");
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(de->Name, "Deutsch");
    EXPECT_EQ(de->LangId, 7);
    const language_t* xx = catalogue.find("xx");
    ASSERT_NE(xx, nullptr);
    EXPECT_EQ(xx->SampleCount, 2);
}
