// The catalogue read from INI text is the catalogue that reading the same text
// through wxFileConfig gives: every record, every field and text, the order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lang/builtin_table.h"
#include "lang/language.h"
#include "support/wx_catalogue.h"

using namespace std::string_literals;

namespace {

using wx_catalogue::Record;
using wx_catalogue::Records;
using wx_catalogue::reference_load;

// Flattens the loaded catalogue into the Record form that reference_load fills, keeping list
// order. Both readings can then be compared field by field.
Records records_of(const language_list_t& catalogue) {
    Records out;
    for (const language_t* l : catalogue) {
        Record r;
        r.key = l->key;
        r.Name = l->Name;
        r.SampleCount = l->SampleCount;
        r.HeaderSize = l->HeaderSize;
        r.Tatoo = l->Tatoo;
        r.LangId = l->LangId;
        r.texts.assign(l->sample_texts.begin(), l->sample_texts.end());
        out.push_back(r);
    }
    return out;
}

// Renders a wxString as ASCII, writing each other character as \x, its decimal code and a
// semicolon. A tab becomes \x9; and Ä becomes \x196;, so failures show exactly which code points
// differ.
std::string show(const wxString& s) {
    std::string out;
    for (wxString::const_iterator it = s.begin(); it != s.end(); ++it) {
        const unsigned c = (*it).GetValue();
        if (c >= 0x20 && c < 0x7F) out += char(c);
        else out += "\\x" + std::to_string(c) + ";";
    }
    return out;
}

// Needs the same record count and order, then compares every field and sample text. The trace
// names the record index and the wanted key.
void expect_same(const Records& want, const Records& got, const std::string& label) {
    ASSERT_EQ(got.size(), want.size()) << label;
    for (size_t i = 0; i < want.size(); ++i) {
        const Record &w = want[i], &g = got[i];
        SCOPED_TRACE(label + ", record " + std::to_string(i) + " " + show(w.key));
        EXPECT_EQ(show(g.key), show(w.key));
        EXPECT_EQ(show(g.Name), show(w.Name));
        EXPECT_EQ(g.SampleCount, w.SampleCount);
        EXPECT_EQ(g.HeaderSize, w.HeaderSize);
        EXPECT_EQ(g.Tatoo, w.Tatoo);
        EXPECT_EQ(g.LangId, w.LangId);
        ASSERT_EQ(g.texts.size(), w.texts.size());
        for (size_t k = 0; k < w.texts.size(); ++k) EXPECT_EQ(show(g.texts[k]), show(w.texts[k])) << "text " << k;
    }
}

// The built-in table is bytes with a separate size. Building the string with an explicit length
// keeps any zero byte inside it.
std::string builtin_text() {
    return std::string(reinterpret_cast<const char*>(kBuiltinLanguages), kBuiltinLanguages_size);
}

// The built-in table, then each of `configs`, both ways.
void expect_same_catalogue(const std::vector<std::string>& configs, const std::string& label) {
    // The reference reading of the built-in table is made once and reused, since every case starts
    // from it.
    static const Records builtinReference = [] {
        Records r;
        reference_load(r, builtin_text());
        return r;
    }();
    // A copy, so each call layers its configurations onto an untouched built-in reference.
    Records want = builtinReference;
    language_list_t got;
    load_builtin_languages(got);
    // Both sides read the configurations in the same order onto what they already hold. A later
    // configuration can change records made by an earlier one or by the built-in table.
    for (const std::string& c : configs) {
        reference_load(want, c);
        // The explicit size hands the reader every byte, including any after a zero byte. The
        // result must still match the reference.
        load_languages(got, c.data(), c.size());
    }
    expect_same(want, records_of(got), label);
}

// Reads the whole file as bytes. A file that cannot be opened yields empty text rather than an
// error.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(CatalogueReading, TheBuiltInTableGivesWhatWxFileConfigGives) {
    Records want;
    reference_load(want, builtin_text());
    language_list_t got;
    load_builtin_languages(got);
    // 40 built-in languages. This guards against an empty table matching an equally empty
    // reference.
    ASSERT_EQ(got.size(), 40u);
    expect_same(want, records_of(got), "built-in table");
}

TEST(CatalogueReading, CraftedConfigurationsGiveWhatWxFileConfigGives) {
    struct Case {
        const char* name;
        std::string text;
    } const cases[] = {
        {"repeated group, later entries win", read_file(TEMBRIX_TEST_DATA "/config_repeated_group.ini")},
        {"group names differing in case are one group",
         "[Languages/xx]\nName=a\n[Languages/XX]\nname=b\nSAMPLECOUNT=2\nsample_002=t\n"},
        {"aliases", "[Languages/a1]\nSamples=src\n[Languages/src]\nSampleCount=3\nSample_001=x\nSample_003=z\n"
                    "[Languages/a2]\nSamples=SRC\n[Languages/a3]\nSamples=a3\nSampleCount=1\nSample_001=self\n"
                    "[Languages/a4]\nSamples=nowhere\n[Languages/a5]\nSamples=\nSampleCount=1\n"
                    "[Languages/a6]\nSamples=../Other\n[Other]\nSampleCount=2\nSample_002=o\n"
                    "[Languages/a7]\nSamples=/Languages/src\n[Languages/a8]\nSamples=src/deeper\n"
                    "[Languages/src/deeper]\nSampleCount=1\nSample_001=d\n[Languages/a9]\nSamples=en_us\n"},
        {"alias of a built-in key with the same count keeps the other texts",
         "[Languages/de]\nSamples=mine\n[Languages/mine]\nSampleCount=110\nSample_002=zwei\n"},
        {"escapes and quotes",
         "[Languages/q\\]x]\nName=\"  a\\\"b\\\\c\\td\\x  \"  \n[Languages/e]\nName=\\\"half\nSampleCount=\"2\"\n"
         "Sample_001=\"\nSample_002=a\"b\"c\n[Languages/k]\nN\\ame=escaped key\nName\\=x=eq\n"},
        {"ISO-8859-1", "[Languages/\xC4x]\nName=\xC4\xD6\xDC\xDF\xE9\xFF\n[Languages/\xE4x]\nName=\xA0 lead\n"
                       "[Languages/de]\nSample_110=\"zw\xF6lf!\"\n"},
        {"line ends and comments", "[Languages/cr]\rName=mac\rSampleCount=2\r\nSample_002=two\r\r\n; c\n# c\n"
                                   "  [Languages/sp]  ; after\n\tName = spaced  \n"},
        {"text after a zero byte is not read",
         "[Languages/z1]\nName=one\n[Languages/z2]\nName=t\0wo\n[Languages/z3]\n"s},
        {"paths with dots", "[Languages/./dot]\nName=d\n[Languages/p/../r]\nName=r\n[Languages/../Top]\n"
                            "[Languages/..]\nName=root\n[Languages/a.]\n"},
        {"immutable entries", "[Languages/im]\n!Name=first\nName=second\nSampleCount=2\n!Sample_001=x\n"
                              "Sample_001=y\n[Languages/im2]\nName=a\n!Name=b\nName=c\nLangId=1\n!LangId=2\n"},
        {"sample numbers", "[Languages/n]\nSampleCount=1000\nSample_0001=no\nSample_01=no\nSample_1=no\n"
                           "Sample_001=one\nSample_1000=last\nSAMPLE_010=ten\nSample_000=zero\nSample_1001=past\n"},
        {"numbers", "[Languages/de]\nLangId= +7 \nHeaderSize=0x10\nTatoo=4294967296\n"
                    "[Languages/fr_eu]\nLangId=\" 3\"\nHeaderSize=-2147483648\nTatoo=2147483648\nSampleCount=1e3\n"},
        {"counts", "[Languages/c1]\nSampleCount=65536\nSample_65536=last\n[Languages/c2]\nSampleCount=65537\n"
                   "[Languages/c3]\nSampleCount=-3\n[Languages/de]\nSampleCount=0\n"},
        {"lines that are not entries", "=orphan\n[x\n[]\nnoequals\n[Languages/g]\n[Languages/g2]junk\nName=j\n"},
        {"a byte-order mark is text", "\xEF\xBB\xBF[Languages/bom]\nName=b\n"},
    };
    // Each crafted case is read on its own on top of the built-in table.
    for (const Case& c : cases) expect_same_catalogue({c.text}, c.name);
    // Two configurations one after the other: the second changes what the first made.
    expect_same_catalogue({"[Languages/xx]\nSampleCount=3\nSample_001=a\n",
                           "[Languages/xx]\nSample_002=b\n[Languages/de]\nSampleCount=111\n"},
                          "two configurations");
}

// Configurations made of random lines from the pieces that matter: group lines,
// the catalogue's keys in several spellings, awkward values and line ends.
TEST(CatalogueReading, RandomConfigurationsGiveWhatWxFileConfigGives) {
    // Group names in several cases, with slashes, dots, escapes, ISO-8859-1 letters, empty and
    // padded forms.
    const std::vector<std::string> groups = {
        "Languages/de", "Languages/DE", "Languages/xx", "Languages/Xx", "Languages/en_us", "Languages/a/b",
        "Languages/./x", "Languages/..", "Languages/q\\]", "Languages/\xC4x", "Languages/\xE4x", "Other",
        "Languages/src", "Languages", "", "Languages/x y", " Languages/de "};
    // Catalogue keys in several spellings, including immutable (!), escaped, padded and
    // zero-padded sample forms.
    const std::vector<std::string> keys = {
        "Name", "name", "LangId", "HeaderSize", "Tatoo", "SampleCount", "samplecount", "Samples", "Sample_001",
        "SAMPLE_002", "Sample_0001", "Sample_003", "Sample_1000", "!Name", "!Sample_001", "Sample_01", "N\\ame",
        "!SampleCount", "Sample_110", "x", "Name\t", "Tatoo\xA0", " LangId"};
    // Values with quotes, escapes, padding, out-of-range numbers, alias paths and ISO-8859-1
    // bytes.
    const std::vector<std::string> values = {
        "1", "2", "3", " 4 ", "-1", "x", "\"q\"", "\"a\\\"b\"", "\\t", "2147483648", "4294967295", "de", "xx",
        "a/b", "..", "/Languages/de", "", "\xE9t\xE9", "\xA0x", "src", "110", "1000", "\"3\"", "../Other", "b\\"};
    // Plain \n appears three times in five picks, so most lines end that way while \r\n and \r
    // still occur.
    const std::vector<std::string> ends = {"\n", "\n", "\n", "\r\n", "\r"};
    // A fixed seed gives the same 200 configurations on every run, so a failure repeats. The label
    // carries the failing text.
    std::mt19937 rng(20240516);
    auto pick = [&rng](const std::vector<std::string>& from) { return from[rng() % from.size()]; };
    for (int round = 0; round < 200; ++round) {
        std::string text;
        // Each configuration has 1 to 40 lines.
        const int lines = 1 + int(rng() % 40);
        for (int i = 0; i < lines; ++i) {
            // Out of ten, kinds 0 to 2 give a group line, 3 to 8 an entry, and 9 a comment or an
            // entry with no key.
            const unsigned kind = rng() % 10;
            if (kind < 3)
                text += "[" + pick(groups) + "]";
            else if (kind < 9)
                text += pick(keys) + (rng() % 4 ? "=" : " = ") + pick(values);
            else
                text += rng() % 2 ? "; comment" : "=orphan";
            text += pick(ends);
        }
        expect_same_catalogue({text}, "round " + std::to_string(round) + ": " + text);
        // Stops at the first failing round, so one difference does not produce up to 200 reports.
        if (testing::Test::HasFailure()) break;
    }
}
