// The language catalogue: the built-in table, and merging a user's config.ini into it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lang/builtin_table.h"
#include "lang/language.h"

namespace {

// The built-in table, then `configIni` merged over it.
std::unique_ptr<language_list_t> catalogue_with(const std::string& configIni) {
    auto catalogue = std::make_unique<language_list_t>();
    // Built-in records are loaded before the config text is merged, so config values override
    // built-in ones and new keys land after the 40 built-in records, at indices 40 and up.
    load_builtin_languages(*catalogue);
    load_languages(*catalogue, configIni.data(), configIni.size());
    return catalogue;
}

// Keys are collected in the catalogue's iteration order, so comparing this vector checks both
// membership and order.
std::vector<wxString> keys_of(const language_list_t& catalogue) {
    std::vector<wxString> keys;
    for (const language_t* r : catalogue) keys.push_back(r->key);
    return keys;
}

// This is the UTF-8 form of the text that the table file stores as Sample_110, which
// SampleText(109) returns because text indices start at 0.
const wxString kZwoelf = wxString::FromUTF8("zw\xC3\xB6lf");

std::string read_table_file() {
    // Binary mode keeps every byte as stored; if the file cannot be opened, the result is an empty
    // string, which IsEmbeddedByteForByte rejects.
    std::ifstream f(TEMBRIX_BUILTIN_TABLE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The table file read line by line, independently of the program's readers:
// language key -> entry name -> value as written.
using TableFile = std::map<std::string, std::map<std::string, std::string>>;
TableFile parse_table_file(const std::string& text) {
    TableFile table;
    std::istringstream in(text);
    // The pointer stays null until the first "[Languages/...]" header, so entry lines before any
    // such header are skipped.
    std::map<std::string, std::string>* group = nullptr;
    const std::string prefix = "[Languages/";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0 && line.back() == ']') {
            // The key is the text between the prefix and the closing bracket: "[Languages/en_gb]"
            // has 17 characters, so substr(11, 5) gives "en_gb".
            group = &table[line.substr(prefix.size(), line.size() - prefix.size() - 1)];
        } else if (group && line.find('=') != std::string::npos) {
            (*group)[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        }
    }
    return table;
}

}  // namespace

TEST(BuiltinTable, IsEmbeddedByteForByte) {
    const std::string file = read_table_file();
    ASSERT_FALSE(file.empty());
    // The embedded array is compared at its stated size, so a truncated or padded copy fails even
    // if its text prefix matches.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kBuiltinLanguages), kBuiltinLanguages_size), file);
    EXPECT_NE(file.find("Sample_110=\"zw\xF6lf\"\n"), std::string::npos);  // one ISO-8859-1 byte
}

// Each language of the table file, with its values as the file states them, in
// catalogue order: group names compared without case, "_" before any letter.
TEST(BuiltinTable, LoadsEveryLanguageOfTheTableFileInCatalogueOrder) {
    // These are 40 keys, sorted without case and with "_" before letters: "en_gb" precedes
    // "en_gb_2", which precedes "en_us", and "zh_yue" precedes "zhs".
    const std::vector<std::string> order = {
        "af", "ar", "bg", "ca", "cs", "da", "de", "el", "en_gb", "en_gb_2", "en_us", "es", "et", "fi",
        "fr_ca", "fr_eu", "hr", "hu", "it", "ja", "ko", "lb", "lt", "nl", "no", "pl", "pt_br", "pt_eu",
        "rm", "ru", "sk", "sl", "sr", "sv", "th", "tr", "tw", "zh_yue", "zhs", "zht"};
    const TableFile table = parse_table_file(read_table_file());
    language_list_t catalogue;
    load_builtin_languages(catalogue);
    ASSERT_EQ(keys_of(catalogue), std::vector<wxString>(order.begin(), order.end()));
    // Together with the key check above, equal sizes mean the catalogue has neither more nor fewer
    // languages than the file.
    ASSERT_EQ(table.size(), order.size());
    for (const language_t* r : catalogue) {
        SCOPED_TRACE(r->key.ToStdString());
        const auto& want = table.at(r->key.ToStdString());
        EXPECT_EQ(r->Name, want.at("Name"));
        // The file's text is converted with std::stol, so "0001" and "1" would match the same
        // stored number.
        EXPECT_EQ(r->LangId, std::stol(want.at("LangId")));
        EXPECT_EQ(r->HeaderSize, std::stol(want.at("HeaderSize")));
        EXPECT_EQ(r->Tatoo, std::stol(want.at("Tatoo")));
        EXPECT_EQ(r->sample_texts.size(), size_t(r->SampleCount));
        // find returns the stored record itself, not a copy.
        EXPECT_EQ(catalogue.find(r->key), r);
        // A language takes its sample count from the group its "Samples" names, if any.
        const auto alias = want.find("Samples");
        // A group with "Samples" takes its count from the named group, which is how en_gb_2 ends
        // up with en_us's 116.
        const auto& counted = alias == want.end() ? want : table.at(alias->second);
        EXPECT_EQ(r->SampleCount, std::stol(counted.at("SampleCount")));
    }
    EXPECT_EQ(catalogue.find("DE"), nullptr);  // keys are compared exactly
}

TEST(BuiltinTable, SampleTextsAreDecodedAndTheAliasTakesEnUsTexts) {
    language_list_t catalogue;
    load_builtin_languages(catalogue);
    const language_t* de = catalogue.find("de");
    ASSERT_TRUE(de);
    // Text index i reads entry Sample_(i+1): Sample_001 is index 0, and Sample_110 is index 109.
    EXPECT_EQ(de->SampleText(0), "abbieden");
    EXPECT_EQ(de->SampleText(109), kZwoelf);
    EXPECT_EQ(de->SampleText(110), "");  // past the end: no text, no fault
    EXPECT_EQ(de->SampleText(-1), "");
    // An ISO-8859-1 byte in the table comes out as the matching character, here compared through
    // its UTF-8 form.
    EXPECT_EQ(catalogue.find("fr_ca")->SampleText(0), wxString::FromUTF8("\xC3\xA0"));

    const language_t* alias = catalogue.find("en_gb_2");
    const language_t* us = catalogue.find("en_us");
    ASSERT_TRUE(alias && us);
    EXPECT_EQ(alias->SampleCount, 116);
    EXPECT_EQ(alias->sample_texts, us->sample_texts);
    EXPECT_EQ(alias->SampleText(0), "BIP");
    // Index 115 is the last of en_us's 116 texts, reached through the alias.
    EXPECT_EQ(alias->SampleText(115), "zero");

    const language_t* af = catalogue.find("af");
    // The text vector is sized from SampleCount even when the group gives no Sample_ entries, so
    // every slot is empty.
    ASSERT_EQ(af->sample_texts.size(), 128u);
    for (const wxString& t : af->sample_texts) EXPECT_TRUE(t.empty());
}

TEST(LoadLanguages, ConfigIniChangesEntriesItNamesAndAddsNewKeysLast) {
    auto catalogue = catalogue_with(
        "[Languages/zz]\nName=Zed\nLangId=300\nHeaderSize=1300\nTatoo=5\nSampleCount=2\nSample_002=two\n"
        "[Languages/de]\nName=German\n"
        "[Languages/xx]\n");
    // 40 built-in records plus the two new keys gives 42; "de" is changed in place and adds no
    // record.
    ASSERT_EQ(catalogue->size(), 42u);
    // New keys follow the built-in ones, in the loader's order.
    EXPECT_EQ(catalogue->at(40)->key, "xx");
    // zz is written first in the text but lands after xx, because groups are visited in sorted
    // order.
    EXPECT_EQ(catalogue->at(41)->key, "zz");

    const language_t* de = catalogue->find("de");
    EXPECT_EQ(de->Name, "German");
    // Fields the config does not name keep their built-in values.
    EXPECT_EQ(de->LangId, 1);
    EXPECT_EQ(de->HeaderSize, 1356);
    EXPECT_EQ(de->Tatoo, 171057200);
    EXPECT_EQ(de->SampleText(0), "abbieden");

    const language_t* zz = catalogue->at(41);
    EXPECT_EQ(zz->Name, "Zed");
    EXPECT_EQ(zz->LangId, 300);  // kept, even though no header byte can equal it
    EXPECT_EQ(zz->SampleCount, 2);
    // With SampleCount=2, only Sample_002 is given, so slot 0 stays empty and slot 1 holds "two".
    EXPECT_EQ(zz->sample_texts, (std::vector<wxString>{"", "two"}));

    const language_t* xx = catalogue->at(40);  // a group with no entries still gets a record
    // A group without a Name entry gets this default name.
    EXPECT_EQ(xx->Name, "No long name");
    EXPECT_EQ(xx->SampleCount, 0);
    EXPECT_TRUE(xx->sample_texts.empty());
}

TEST(LoadLanguages, AGroupDifferingOnlyInCaseIsASeparateRecord) {
    auto catalogue = catalogue_with("[Languages/DE]\nName=Grossdeutsch\nSampleCount=3\n");
    // "DE" is added as a 41st record, because keys are matched exactly, and the built-in "de"
    // keeps its name, count and texts.
    ASSERT_EQ(catalogue->size(), 41u);
    EXPECT_EQ(catalogue->at(40)->key, "DE");
    EXPECT_EQ(catalogue->at(40)->Name, "Grossdeutsch");
    EXPECT_EQ(catalogue->at(40)->SampleCount, 3);
    const language_t* de = catalogue->find("de");
    EXPECT_EQ(de->Name, "Deutsch");
    EXPECT_EQ(de->SampleCount, 110);
    EXPECT_EQ(de->SampleText(109), kZwoelf);
}

TEST(LoadLanguages, SampleCountSameKeepsTextsDifferentDropsThem) {
    struct Case {
        const char* name;
        const char* ini;
        int count;
        const char* text1;  // sample 1
        const char* text3;  // sample 3
        const char* last;   // the last sample
    } const cases[] = {
        {"same count", "[Languages/de]\nSampleCount=110\nSample_003=drei!\n", 110, "abbieden", "drei!", "zw\xC3\xB6lf"},
        {"no count", "[Languages/de]\nSample_003=drei!\n", 110, "abbieden", "drei!", "zw\xC3\xB6lf"},
        {"other count", "[Languages/de]\nSampleCount=111\nSample_003=drei!\nSample_111=neu\n", 111, "", "drei!",
         "neu"},
        {"unreadable count", "[Languages/de]\nSampleCount=viele\n", 110, "abbieden", "acht", "zw\xC3\xB6lf"},
        {"negative count", "[Languages/de]\nSampleCount=-5\nSample_001=x\n", 0, "", "", ""},
        {"zero count", "[Languages/de]\nSampleCount=0\n", 0, "", "", ""},
        {"count too large to be a voice", "[Languages/de]\nSampleCount=2000000000\n", 110, "abbieden", "acht",
         "zw\xC3\xB6lf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto catalogue = catalogue_with(c.ini);
        const language_t* de = catalogue->find("de");
        // An unchanged or missing count keeps the built-in texts and overrides only the named ones
        // (Sample_003 becomes index 2). A different count empties every slot before filling them,
        // so Sample_111 lands at index 110. A negative count becomes 0. An unreadable or oversized
        // count is ignored, keeping 110.
        EXPECT_EQ(de->SampleCount, c.count);
        ASSERT_EQ(de->sample_texts.size(), size_t(c.count));
        EXPECT_EQ(de->SampleText(0), wxString::FromUTF8(c.text1));
        EXPECT_EQ(de->SampleText(2), wxString::FromUTF8(c.text3));
        // With count 0 this asks for index -1, which returns an empty string, matching the empty
        // expectations.
        EXPECT_EQ(de->SampleText(c.count - 1), wxString::FromUTF8(c.last));
        if (c.count == 111) {
            EXPECT_EQ(de->SampleText(1), "");  // dropped, not kept from before
        }
    }
}

TEST(LoadLanguages, NegativeSampleCountOnANewKeyGivesNoTexts) {
    auto catalogue = catalogue_with("[Languages/xx]\nSampleCount=-1\nSample_001=a\n");
    const language_t* xx = catalogue->find("xx");
    ASSERT_TRUE(xx);
    // The negative count becomes 0, and Sample_001 has no slot to go into, so it is dropped.
    EXPECT_EQ(xx->SampleCount, 0);
    EXPECT_TRUE(xx->sample_texts.empty());
}

TEST(LoadLanguages, TheSamplesAliasIsFollowedOneStepInsideTheLoadedConfiguration) {
    struct Case {
        const char* name;
        const char* ini;
        int count;
        std::vector<wxString> texts;
    } const cases[] = {
        // en_us exists in the catalogue, but this configuration does not define it.
        {"alias to a group only the catalogue has", "[Languages/xx]\nSamples=en_us\n", 0, {}},
        {"alias naming itself", "[Languages/xx]\nSamples=xx\nSampleCount=2\nSample_001=a\n", 2, {"a", ""}},
        {"alias to a group of this configuration",
         "[Languages/src]\nSampleCount=2\nSample_002=b\n[Languages/xx]\nSamples=src\nSampleCount=9\n", 2,
         {"", "b"}},
        {"the alias's own alias is not followed",
         "[Languages/xx]\nSamples=yy\n[Languages/yy]\nSamples=zz\nSampleCount=1\nSample_001=y\n"
         "[Languages/zz]\nSampleCount=3\nSample_001=z\n",
         1, {"y"}},
        {"alias to no group", "[Languages/xx]\nSamples=nowhere\nSampleCount=4\n", 0, {}},
    };
    // The alias is looked up only among this text's groups. A self-alias reads its own group.
    // xx→yy uses yy's count and texts without following yy→zz. The named group's count overrides
    // xx's own, e.g. 2 instead of 9. An alias to an absent group gives 0 and no texts, whatever xx
    // states.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto catalogue = catalogue_with(c.ini);
        const language_t* xx = catalogue->find("xx");
        ASSERT_TRUE(xx);
        EXPECT_EQ(xx->SampleCount, c.count);
        EXPECT_EQ(xx->sample_texts, c.texts);
    }
}

TEST(LoadLanguages, NumbersMustFitTheirFields) {
    auto catalogue = catalogue_with(
        "[Languages/de]\nLangId=abc\nHeaderSize=99999999999\nTatoo=4294967295\n"
        "[Languages/fr_eu]\nTatoo=-1\nHeaderSize= 1400 \n");
    const language_t* de = catalogue->find("de");
    // "abc" cannot be read as a number, so LangId keeps the built-in 1.
    EXPECT_EQ(de->LangId, 1);
    // 99999999999 does not fit the field, so the built-in 1356 is kept rather than a truncated
    // value.
    EXPECT_EQ(de->HeaderSize, 1356);
    EXPECT_EQ(de->Tatoo, -1);  // 32-bit stamp: 2^32 - 1 is the same bits as -1
    EXPECT_EQ(catalogue->find("fr_eu")->Tatoo, -1);
    // Spaces around the number are accepted, so " 1400 " reads as 1400.
    EXPECT_EQ(catalogue->find("fr_eu")->HeaderSize, 1400);
}

TEST(LoadLanguages, VisitsGroupsCaseInsensitivelyWithUnderscoreBeforeLetters) {
    language_list_t catalogue;
    const std::string text = "[Languages/b]\n[Languages/a_b]\n[Languages/Ab]\n[Languages/_x]\n[Languages/aa]\n"
                             "[Languages/B_]\n[Languages/\xC4x]\n[Languages/zz]\n";
    load_languages(catalogue, text.data(), text.size());
    // "_x" comes first and "a_b" precedes "aa" because "_" sorts before letters. Case is ignored,
    // so "Ab" follows "aa". The non-ASCII key sorts after "zz".
    EXPECT_EQ(keys_of(catalogue), (std::vector<wxString>{"_x", "a_b", "aa", "Ab", "b", "B_", "zz",
                                                          wxString::FromUTF8("\xC3\x84x")}));
}

TEST(LoadLanguages, OnlyDirectSubgroupsOfLanguagesAreLanguages) {
    // Empty text, an unrelated group and the bare "[Languages]" group each yield no records.
    for (const char* text : {"", "[Other]\nx=1\n", "[Languages]\nx=1\n"}) {
        language_list_t catalogue;
        load_languages(catalogue, text, std::strlen(text));
        EXPECT_TRUE(catalogue.empty()) << text;
    }
    language_list_t catalogue;
    const std::string text = "[Languages/de/deeper]\nName=x\n[Other/xx]\nName=y\n";
    load_languages(catalogue, text.data(), text.size());
    // The nested group yields the key "de" from its parent path, never "deeper"; "[Other/xx]" is
    // ignored.
    EXPECT_EQ(keys_of(catalogue), std::vector<wxString>{"de"});
}

TEST(LoadLanguages, ReadsIso88591TextByteForByte) {
    auto catalogue = catalogue_with("[Languages/de]\nName=D\xFCtsch \xFF\x80\nSample_001=\"  quoted  \"\n");
    const language_t* de = catalogue->find("de");
    // Bytes from 0x80 to 0xFF are taken one to one as characters, including 0x80 itself.
    EXPECT_EQ(de->Name, wxString::FromUTF8("D\xC3\xBCtsch \xC3\xBF\xC2\x80"));
    // The surrounding quotes are removed, while the spaces inside them are kept.
    EXPECT_EQ(de->SampleText(0), "  quoted  ");
}
