// The user's own sentences: checking and normalising, where they are stored,
// row texts, deletion with renumbering, and keeping each language apart.
#include <gtest/gtest.h>

#include <memory>
#include <wx/fileconf.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include "lang/language.h"
#include "sentences/user_sentences.h"

// Failures show the text, not its characters one by one.
static void PrintTo(const wxString& s, std::ostream* os) { *os << '"' << s.utf8_str() << '"'; }

namespace {

// A language of `n` samples; the text of sample number k is "w<k>".
language_t Language(const char* key, int n) {
    language_t l;
    l.key = key;
    l.SampleCount = n;
    for (int k = 1; k <= n; ++k) l.sample_texts.push_back(wxString::Format("w%d", k));
    return l;
}

// A configuration read from `text` (no file), at /Languages as start-up leaves it.
std::unique_ptr<wxFileConfig> Config(const char* text = "") {
    wxMemoryInputStream in(text, strlen(text));
    auto config = std::make_unique<wxFileConfig>(in);
    config->SetPath("/Languages");
    return config;
}

wxString Saved(wxFileConfig& config) {
    wxStringOutputStream out;
    EXPECT_TRUE(config.Save(out));
    return out.GetString();
}

wxString Stored(wxConfigBase& config, const wxString& key) { return config.Read(key, wxString("<missing>")); }

}  // namespace

TEST(UserSentences, NormalisesOrRefusesTheWholeText) {
    struct Case {
        const char* text;
        const char* stored;  // null: refused
    } cases[] = {
        {"  5\t12   100 ", "005 012 100"},
        {"1 2 3", "001 002 003"},
        {"\t\t5\t \t6\r\n", "005 006"},
        {"+7", "007"},
        {"007", "007"},
        {"110", "110"},
        {"", ""},
        {" \t\n\r\v\f", ""},
        {"0", nullptr},
        {"-3", nullptr},
        {"5,12", nullptr},
        {"5-6", nullptr},
        {"12a", nullptr},
        {"111", nullptr},
        {"1 2 111", nullptr},  // one bad number refuses the earlier good ones too
        {"99999999999999999999", nullptr},
        {"5\n6", nullptr},
        // Only blanks and tabs separate numbers; a token must be a number from its first character.
        {"5 \n6", nullptr},
        {"5 \v6", nullptr},
    };
    for (const Case& c : cases) {
        wxString out = "untouched";
        const bool ok = UserSentences::Normalise(c.text, 110, out);
        if (c.stored) {
            EXPECT_TRUE(ok) << '"' << c.text << '"';
            EXPECT_EQ(out, c.stored) << '"' << c.text << '"';
        } else {
            EXPECT_FALSE(ok) << '"' << c.text << '"';
            EXPECT_EQ(out, "untouched") << '"' << c.text << '"';
        }
    }
    wxString out;
    ASSERT_TRUE(UserSentences::Normalise("1000 5", 1200, out));
    EXPECT_EQ(out, "1000 005");
}

TEST(UserSentences, AddStoresCountFirstThenTheSentenceInTheLanguageGroup) {
    const language_t de = Language("de", 110);
    auto config = Config("[Languages/de]\nName=Deutsch\nSampleCount=110\n");
    UserSentences sentences(config.get());
    sentences.SetLanguage(&de);
    EXPECT_EQ(sentences.Count(), 0);
    ASSERT_TRUE(sentences.AddSentence("1 2 3"));
    EXPECT_EQ(sentences.Count(), 1);
    EXPECT_EQ(Saved(*config),
              "[Languages/de]\n"
              "Name=Deutsch\n"
              "SampleCount=110\n"
              "UserSentenceCount=1\n"
              "UserSentence_001=001 002 003\n");
    EXPECT_EQ(config->GetPath(), "/Languages");

    ASSERT_TRUE(sentences.AddSentence("   "));
    EXPECT_EQ(sentences.Count(), 2);
    EXPECT_EQ(Stored(*config, "/Languages/de/UserSentence_002"), "");
    EXPECT_EQ(sentences.RowText(1), "#002:");
    EXPECT_TRUE(sentences.PlayNumbers(1).empty());
}

TEST(UserSentences, RefusedTextOrMissingLanguageStoresNothing) {
    const language_t de = Language("de", 110);
    auto config = Config();
    UserSentences sentences(config.get());
    EXPECT_FALSE(sentences.AddSentence("1 2 3"));  // no voice loaded
    sentences.SetLanguage(&de);
    EXPECT_FALSE(sentences.AddSentence("1 2 111"));
    EXPECT_FALSE(sentences.AddSentence("12a"));
    EXPECT_EQ(Saved(*config), "");
    EXPECT_EQ(sentences.Count(), 0);
    sentences.SetLanguage(nullptr);
    EXPECT_FALSE(sentences.AddSentence("1"));
    EXPECT_EQ(Saved(*config), "");
}

TEST(UserSentences, RowTextsAndPlaybackSkipWhatIsNotASampleOfTheLanguage) {
    const language_t de = Language("de", 110);
    auto config = Config(
        "[Languages/de]\n"
        "UserSentenceCount=4\n"
        "UserSentence_001=005 012\n"
        "UserSentence_002=5  x 0 12 111 -3 +7 12a 110 \n"
        "UserSentence_003=\n");
    UserSentences sentences(config.get());
    sentences.SetLanguage(&de);
    ASSERT_EQ(sentences.Count(), 4);
    EXPECT_EQ(sentences.RowText(0), "#001: (005) w5 (012) w12");
    EXPECT_EQ(sentences.PlayNumbers(0), (std::vector<long>{5, 12}));
    EXPECT_EQ(sentences.RowText(1), "#002: (005) w5 (012) w12 (007) w7 (110) w110");
    EXPECT_EQ(sentences.PlayNumbers(1), (std::vector<long>{5, 12, 7, 110}));
    EXPECT_EQ(sentences.RowText(2), "#003:");
    // The count names a sentence that is not stored: its number alone, nothing to play.
    EXPECT_EQ(sentences.RowText(3), "#004:");
    EXPECT_TRUE(sentences.PlayNumbers(3).empty());
}

TEST(UserSentences, UnreadableOrNegativeCountCountsAsNone) {
    const language_t de = Language("de", 110);
    for (const char* count : {"abc", "-4", "", "3x", "99999999999999999999"}) {
        const std::string text = std::string("[Languages/de]\nUserSentenceCount=") + count + "\n";
        auto config = Config(text.c_str());
        UserSentences sentences(config.get());
        sentences.SetLanguage(&de);
        EXPECT_EQ(sentences.Count(), 0) << count;
        ASSERT_TRUE(sentences.AddSentence("9")) << count;
        EXPECT_EQ(Stored(*config, "de/UserSentenceCount"), "1") << count;
        EXPECT_EQ(Stored(*config, "de/UserSentence_001"), "009") << count;
    }
}

TEST(UserSentences, AnAbsurdHandEditedCountIsCappedSoDeletingStaysBounded) {
    const language_t de = Language("de", 110);
    auto config = Config(
        "[Languages/de]\nUserSentenceCount=2147483647\nUserSentence_001=005\nUserSentence_2000000000=007\n");
    UserSentences sentences(config.get());
    sentences.SetLanguage(&de);
    EXPECT_EQ(sentences.Count(), kMaxUserSentences);
    EXPECT_EQ(sentences.RowText(0), "#001: (005) w5");
    EXPECT_EQ(sentences.RowText(kMaxUserSentences - 1), "#9999:");
    // Only the stored entries move: the first place now holds what the second held (nothing).
    EXPECT_EQ(sentences.DeleteRows({0}), kMaxUserSentences);
    EXPECT_EQ(Stored(*config, "de/UserSentence_001"), "");
    EXPECT_EQ(Stored(*config, "de/UserSentenceCount"), "2147483646");
    EXPECT_EQ(Stored(*config, "de/UserSentence_1999999999"), "007");
}

// The cap limits the rows shown, never what is stored: every sentence and the true
// count stay through Add and Delete, and Add refuses once the list is full.
TEST(UserSentences, SentencesPastTheRowsShownAreKeptThroughAddAndDelete) {
    const language_t de = Language("de", 110);
    for (const long stored : {kMaxUserSentences - 1, kMaxUserSentences, 10000L, 12000L}) {
        SCOPED_TRACE(stored);
        wxString text = wxString::Format("[Languages/de]\nUserSentenceCount=%ld\n", stored);
        for (long n = 1; n <= stored; ++n) text << wxString::Format("UserSentence_%03ld=%03ld\n", n, n % 100 + 1);
        const std::string bytes = text.ToStdString();
        auto config = Config(bytes.c_str());
        UserSentences sentences(config.get());
        sentences.SetLanguage(&de);
        EXPECT_EQ(sentences.StoredCount(), stored);
        EXPECT_EQ(sentences.Count(), std::min(stored, kMaxUserSentences));

        // Adding: only while the new sentence would be shown.
        const bool room = stored < kMaxUserSentences;
        EXPECT_EQ(sentences.IsFull(), !room);
        EXPECT_EQ(sentences.AddSentence("42"), room);
        const long afterAdd = stored + (room ? 1 : 0);
        EXPECT_EQ(Stored(*config, "de/UserSentenceCount"), wxString::Format("%ld", afterAdd));
        EXPECT_EQ(Stored(*config, wxString::Format("de/UserSentence_%03ld", stored)),
                  wxString::Format("%03ld", stored % 100 + 1));
        if (!room) {
            EXPECT_EQ(Stored(*config, wxString::Format("de/UserSentence_%03ld", stored + 1)), "<missing>");
        }

        // Deleting rows 1 and 3 moves every later sentence down by two, shown or not.
        EXPECT_EQ(sentences.DeleteRows({0, 2}), std::min(afterAdd - 2, kMaxUserSentences));
        EXPECT_EQ(Stored(*config, "de/UserSentenceCount"), wxString::Format("%ld", afterAdd - 2));
        EXPECT_EQ(Stored(*config, "de/UserSentence_001"), "003");
        for (long n : {2L, 9000L, stored - 2, stored - 1000}) {
            if (n > afterAdd - 2 || (room && n == afterAdd - 2)) continue;
            EXPECT_EQ(Stored(*config, wxString::Format("de/UserSentence_%03ld", n)),
                      wxString::Format("%03ld", (n + 2) % 100 + 1))
                << n;
        }
        if (room) {
            EXPECT_EQ(Stored(*config, wxString::Format("de/UserSentence_%03ld", afterAdd - 2)), "042");
        }

        // Nothing selected: the true count is written back, not the rows shown.
        sentences.DeleteRows({});
        EXPECT_EQ(Stored(*config, "de/UserSentenceCount"), wxString::Format("%ld", afterAdd - 2));
    }
}

TEST(UserSentences, DeletingRowsRenumbersTheRestAndLeavesOldEntriesAbove) {
    const language_t de = Language("de", 110);
    auto config = Config();
    UserSentences sentences(config.get());
    sentences.SetLanguage(&de);
    for (const char* text : {"1", "2", "3", "4", "5"}) ASSERT_TRUE(sentences.AddSentence(text));

    EXPECT_EQ(sentences.DeleteRows({1, 3}), 3);  // rows 2 and 4
    EXPECT_EQ(sentences.Count(), 3);
    EXPECT_EQ(Stored(*config, "de/UserSentenceCount"), "3");
    EXPECT_EQ(Stored(*config, "de/UserSentence_001"), "001");
    EXPECT_EQ(Stored(*config, "de/UserSentence_002"), "003");
    EXPECT_EQ(Stored(*config, "de/UserSentence_003"), "005");
    EXPECT_EQ(Stored(*config, "de/UserSentence_004"), "004");
    EXPECT_EQ(Stored(*config, "de/UserSentence_005"), "005");

    // The next addition overwrites the first hidden entry.
    ASSERT_TRUE(sentences.AddSentence("42"));
    EXPECT_EQ(Stored(*config, "de/UserSentence_004"), "042");

    // Nothing selected: the count is written again, nothing else changes.
    const wxString before = Saved(*config);
    EXPECT_EQ(sentences.DeleteRows({}), 4);
    EXPECT_EQ(Saved(*config), before);

    // Rows outside the list are ignored; deleting every row leaves none.
    EXPECT_EQ(sentences.DeleteRows({0, 1, 2, 3, 7, -1}), 0);
    EXPECT_EQ(Stored(*config, "de/UserSentenceCount"), "0");
}

TEST(UserSentences, EachLanguageKeepsItsOwnSentences) {
    const language_t de = Language("de", 110);
    const language_t en = Language("en_gb", 120);
    auto config = Config();
    UserSentences sentences(config.get());
    sentences.SetLanguage(&de);
    ASSERT_TRUE(sentences.AddSentence("1 2"));
    sentences.SetLanguage(&en);
    EXPECT_EQ(sentences.Count(), 0);
    ASSERT_TRUE(sentences.AddSentence("115"));
    ASSERT_TRUE(sentences.AddSentence("3"));
    EXPECT_EQ(sentences.RowText(0), "#001: (115) w115");

    sentences.SetLanguage(&de);
    EXPECT_EQ(sentences.Count(), 1);
    EXPECT_EQ(sentences.RowText(0), "#001: (001) w1 (002) w2");
    EXPECT_EQ(Saved(*config),
              "[Languages]\n"
              "[Languages/de]\n"
              "UserSentenceCount=1\n"
              "UserSentence_001=001 002\n"
              "[Languages/en_gb]\n"
              "UserSentenceCount=2\n"
              "UserSentence_001=115\n"
              "UserSentence_002=003\n");
}

// The entry names the list writes, and only those, are its numbered entries; any
// spelling of the prefix is a sentence entry.
TEST(UserSentences, EntryNamesAreReadAsTheListWritesThem) {
    const struct {
        const char* name;
        long number;  // 0: not a numbered entry
    } cases[] = {
        {"UserSentence_001", 1},  {"UserSentence_042", 42},     {"UserSentence_999", 999},
        {"UserSentence_1000", 1000}, {"UserSentence_65536", 65536}, {"UserSentence_000", 0},
        {"UserSentence_01", 0},   {"UserSentence_0001", 0},    {"UserSentence_0100", 0},
        {"UserSentence_12a", 0},  {"UserSentence_", 0},         {"UserSentence_-01", 0},
        {"UserSentence_99999999999999999999", 0},              {"UserSentenceCount", 0},
    };
    for (const auto& c : cases) {
        long n = 0;
        EXPECT_EQ(user_sentence_number(c.name, n), c.number != 0) << c.name;
        if (c.number) {
            EXPECT_EQ(n, c.number) << c.name;
            EXPECT_EQ(user_sentence_name(n), c.name);
        }
    }
    for (const char* name : {"UserSentence_001", "usersentencecount", "USERSENTENCE", "UserSentenceX"})
        EXPECT_TRUE(is_user_sentence_entry(name)) << name;
    for (const char* name : {"UserSentenc", "Name", "xUserSentence_001", ""})
        EXPECT_FALSE(is_user_sentence_entry(name)) << name;
}
