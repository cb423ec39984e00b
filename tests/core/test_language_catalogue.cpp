// The language catalogue: the built-in table, and merging a user's config.ini into it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <wx/fileconf.h>
#include <wx/mstream.h>

#include "lang/builtin_table.h"
#include "lang/language.h"

namespace {

// A configuration read from INI bytes, as config.ini is read: ISO-8859-1, no expansion.
std::unique_ptr<wxFileConfig> ini(const std::string& bytes) {
    wxMemoryInputStream in(bytes.data(), bytes.size());
    auto config = std::make_unique<wxFileConfig>(in, wxConvISO8859_1);
    config->SetExpandEnvVars(false);
    return config;
}

// The built-in table, then `configIni` merged over it.
std::unique_ptr<language_list_t> catalogue_with(const std::string& configIni) {
    auto catalogue = std::make_unique<language_list_t>();
    load_builtin_languages(*catalogue);
    auto config = ini(configIni);
    load_languages(*catalogue, *config);
    return catalogue;
}

std::vector<wxString> keys_of(const language_list_t& catalogue) {
    std::vector<wxString> keys;
    for (const language_t* r : catalogue) keys.push_back(r->key);
    return keys;
}

const wxString kZwoelf = wxString::FromUTF8("zw\xC3\xB6lf");

}  // namespace

TEST(BuiltinTable, IsEmbeddedByteForByte) {
    ASSERT_EQ(kBuiltinLanguages_size, 17902u);
    const std::string text(reinterpret_cast<const char*>(kBuiltinLanguages), kBuiltinLanguages_size);
    EXPECT_EQ(text.rfind("[Languages/af]\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 14), "Samples=en_us\n");
    EXPECT_NE(text.find("Sample_110=\"zw\xF6lf\"\n"), std::string::npos);  // one ISO-8859-1 byte
}

TEST(BuiltinTable, LoadsTheFortyLanguagesInCatalogueOrder) {
    struct Row {
        const char* key;
        const char* name;
        int langId, headerSize, tatoo, sampleCount;
    } const rows[] = {
        {"af", "Afrikaans", 42, 1412, 220344880, 128},
        {"ar", "Arabic", 39, 1372, 185874480, 119},
        {"bg", "Bulgarian", 31, 1316, 236000560, 133},
        {"ca", "Catala", 41, 1324, 220147504, 121},
        {"cs", "Cesky", 12, 1316, 170133296, 111},
        {"da", "Dansk", 6, 1308, 170203952, 99},
        {"de", "Deutsch", 1, 1356, 171057200, 110},
        {"el", "Ellinika", 19, 1320, 152112688, 110},
        {"en_gb", "English (British)", 14, 1328, 188364848, 110},
        {"en_gb_2", "English (British 2)", 14, 1384, 169871664, 116},
        {"en_us", "English (American)", 0, 1384, 186319920, 116},
        {"es", "Espanol (European)", 4, 1320, 170670640, 110},
        {"et", "Eesti", 25, 1352, 219746608, 87},
        {"fi", "Suomi", 10, 1296, 170794288, 130},
        {"fr_ca", "Francais (Canadian)", 15, 1352, 170008880, 107},
        {"fr_eu", "Francais (European)", 2, 1364, 170601776, 103},
        {"hr", "Hrvatski", 23, 1320, 152443184, 119},
        {"hu", "Magyar", 13, 1336, 254029872, 107},
        {"it", "Italiano", 3, 1380, 171181360, 115},
        {"ja", "Japanese", 22, 1332, 153956912, 124},
        {"ko", "Korean", 35, 1252, 171317040, 89},
        {"lb", "Letzebuergesch", 40, 1340, 218635824, 119},
        {"lt", "Lietuviu", 26, 1328, 236200240, 122},
        {"nl", "Nederlands", 8, 1316, 170342192, 100},
        {"no", "Norsk", 9, 1340, 171251760, 102},
        {"pl", "Polski", 11, 1336, 271327792, 118},
        {"pt_br", "Portugues (Brazilian)", 17, 1320, 154548528, 110},
        {"pt_eu", "Portugues (European)", 7, 1308, 171317552, 105},
        {"rm", "Romana", 27, 1256, 236728624, 135},
        {"ru", "Russkiy", 28, 1288, 270807856, 121},
        {"sk", "Slovencina", 29, 1336, 185348144, 125},
        {"sl", "Slovenscina", 24, 1328, 151788848, 116},
        {"sr", "Srpski", 32, 1332, 201996080, 117},
        {"sv", "Svenska", 5, 1308, 171386672, 98},
        {"th", "Thai", 36, 1352, 169613104, 115},
        {"tr", "Turkce", 30, 1316, 251799856, 96},
        {"tw", "Taiwanese", 37, 1328, 168171824, 123},
        {"zh_yue", "Cantonese", 38, 1328, 169479472, 123},
        {"zhs", "Chinese (Simplified)", 21, 1328, 170066992, 122},
        {"zht", "Chinese (Traditional)", 34, 1328, 154140720, 125},
    };
    language_list_t catalogue;
    load_builtin_languages(catalogue);
    ASSERT_EQ(catalogue.size(), std::size(rows));
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const language_t* r = catalogue.at(i);
        const Row& want = rows[i];
        SCOPED_TRACE(want.key);
        EXPECT_EQ(r->key, want.key);
        EXPECT_EQ(r->Name, want.name);
        EXPECT_EQ(r->LangId, want.langId);
        EXPECT_EQ(r->HeaderSize, want.headerSize);
        EXPECT_EQ(r->Tatoo, want.tatoo);
        EXPECT_EQ(r->SampleCount, want.sampleCount);
        EXPECT_EQ(r->sample_texts.size(), size_t(want.sampleCount));
        EXPECT_EQ(catalogue.find(want.key), r);
    }
    EXPECT_EQ(catalogue.find("DE"), nullptr);  // keys are compared exactly
}

TEST(BuiltinTable, SampleTextsAreDecodedAndTheAliasTakesEnUsTexts) {
    language_list_t catalogue;
    load_builtin_languages(catalogue);
    const language_t* de = catalogue.find("de");
    ASSERT_TRUE(de);
    EXPECT_EQ(de->SampleText(0), "abbieden");
    EXPECT_EQ(de->SampleText(109), kZwoelf);
    EXPECT_EQ(de->SampleText(110), "");  // past the end: no text, no fault
    EXPECT_EQ(de->SampleText(-1), "");
    EXPECT_EQ(catalogue.find("fr_ca")->SampleText(0), wxString::FromUTF8("\xC3\xA0"));

    const language_t* alias = catalogue.find("en_gb_2");
    const language_t* us = catalogue.find("en_us");
    ASSERT_TRUE(alias && us);
    EXPECT_EQ(alias->SampleCount, 116);
    EXPECT_EQ(alias->sample_texts, us->sample_texts);
    EXPECT_EQ(alias->SampleText(0), "BIP");
    EXPECT_EQ(alias->SampleText(115), "zero");

    const language_t* af = catalogue.find("af");
    ASSERT_EQ(af->sample_texts.size(), 128u);
    for (const wxString& t : af->sample_texts) EXPECT_TRUE(t.empty());
}

TEST(LoadLanguages, ConfigIniChangesEntriesItNamesAndAddsNewKeysLast) {
    auto catalogue = catalogue_with(
        "[Languages/zz]\nName=Zed\nLangId=300\nHeaderSize=1300\nTatoo=5\nSampleCount=2\nSample_002=two\n"
        "[Languages/de]\nName=German\n"
        "[Languages/xx]\n");
    ASSERT_EQ(catalogue->size(), 42u);
    // New keys follow the built-in ones, in the loader's order.
    EXPECT_EQ(catalogue->at(40)->key, "xx");
    EXPECT_EQ(catalogue->at(41)->key, "zz");

    const language_t* de = catalogue->find("de");
    EXPECT_EQ(de->Name, "German");
    EXPECT_EQ(de->LangId, 1);
    EXPECT_EQ(de->HeaderSize, 1356);
    EXPECT_EQ(de->Tatoo, 171057200);
    EXPECT_EQ(de->SampleText(0), "abbieden");

    const language_t* zz = catalogue->at(41);
    EXPECT_EQ(zz->Name, "Zed");
    EXPECT_EQ(zz->LangId, 300);  // kept, even though no header byte can equal it
    EXPECT_EQ(zz->SampleCount, 2);
    EXPECT_EQ(zz->sample_texts, (std::vector<wxString>{"", "two"}));

    const language_t* xx = catalogue->at(40);  // a group with no entries still gets a record
    EXPECT_EQ(xx->Name, "No long name");
    EXPECT_EQ(xx->SampleCount, 0);
    EXPECT_TRUE(xx->sample_texts.empty());
}

TEST(LoadLanguages, AGroupDifferingOnlyInCaseIsASeparateRecord) {
    auto catalogue = catalogue_with("[Languages/DE]\nName=Grossdeutsch\nSampleCount=3\n");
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
        EXPECT_EQ(de->SampleCount, c.count);
        ASSERT_EQ(de->sample_texts.size(), size_t(c.count));
        EXPECT_EQ(de->SampleText(0), wxString::FromUTF8(c.text1));
        EXPECT_EQ(de->SampleText(2), wxString::FromUTF8(c.text3));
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
    EXPECT_EQ(de->LangId, 1);
    EXPECT_EQ(de->HeaderSize, 1356);
    EXPECT_EQ(de->Tatoo, -1);  // 32-bit stamp: 2^32 - 1 is the same bits as -1
    EXPECT_EQ(catalogue->find("fr_eu")->Tatoo, -1);
    EXPECT_EQ(catalogue->find("fr_eu")->HeaderSize, 1400);
}

TEST(LoadLanguages, VisitsGroupsCaseInsensitivelyWithUnderscoreBeforeLetters) {
    language_list_t catalogue;
    auto config = ini("[Languages/b]\n[Languages/a_b]\n[Languages/Ab]\n[Languages/_x]\n[Languages/aa]\n"
                      "[Languages/B_]\n[Languages/\xC4x]\n[Languages/zz]\n");
    load_languages(catalogue, *config);
    EXPECT_EQ(keys_of(catalogue), (std::vector<wxString>{"_x", "a_b", "aa", "Ab", "b", "B_", "zz",
                                                          wxString::FromUTF8("\xC3\x84x")}));
}

TEST(LoadLanguages, LeavesTheCurrentPathAtLanguages) {
    for (const char* text : {"", "[Other]\nx=1\n", "[Languages]\nx=1\n", "[Languages/de]\nName=German\n"}) {
        language_list_t catalogue;
        auto config = ini(text);
        load_languages(catalogue, *config);
        EXPECT_EQ(config->GetPath(), "/Languages") << text;
    }
    // Only direct subgroups of /Languages are languages.
    language_list_t catalogue;
    auto config = ini("[Languages/de/deeper]\nName=x\n[Other/xx]\nName=y\n");
    load_languages(catalogue, *config);
    EXPECT_EQ(keys_of(catalogue), std::vector<wxString>{"de"});
}

TEST(LoadLanguages, ReadsIso88591TextByteForByte) {
    auto catalogue = catalogue_with("[Languages/de]\nName=D\xFCtsch \xFF\x80\nSample_001=\"  quoted  \"\n");
    const language_t* de = catalogue->find("de");
    EXPECT_EQ(de->Name, wxString::FromUTF8("D\xC3\xBCtsch \xC3\xBF\xC2\x80"));
    EXPECT_EQ(de->SampleText(0), "  quoted  ");
}
