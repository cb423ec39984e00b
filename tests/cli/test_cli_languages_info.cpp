// tembrix-vpm languages and tembrix-vpm info, run as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/voice_ops.h"
#include "support/run_tool.h"

using fixtures::Bytes;
using fixtures::Voice;

namespace {

namespace fs = std::filesystem;

// Forty language codes, in the order in which "languages" must print them. The test compares the
// first tab-separated field of each output line against this list.
const std::vector<std::string> kCatalogueOrder = {
    "af", "ar", "bg", "ca", "cs", "da", "de", "el", "en_gb", "en_gb_2", "en_us", "es", "et", "fi",
    "fr_ca", "fr_eu", "hr", "hu", "it", "ja", "ko", "lb", "lt", "nl", "no", "pl", "pt_br", "pt_eu",
    "rm", "ru", "sk", "sl", "sr", "sv", "th", "tr", "tw", "zh_yue", "zhs", "zht"};

// Keeps the text before the first tab of each line. When a line has no tab, find returns npos and
// substr keeps the whole line.
std::vector<std::string> first_fields(const std::vector<std::string>& lines) {
    std::vector<std::string> keys;
    for (const std::string& l : lines) keys.push_back(l.substr(0, l.find('\t')));
    return keys;
}

using voiceops::list_tree;

// Starts from the German fixture with `samples` samples, then overrides the header size, tatoo and
// lang id. This lets a case match a catalogue entry fully, only by lang id, or not at all.
Voice voice(int16_t headerSize, uint32_t tatoo, uint8_t langId, size_t samples) {
    Voice v = Voice::German(samples);
    v.headerSize = headerSize;
    v.tatoo = tatoo;
    v.langId = langId;
    return v;
}

// Builds the exact text that "info" prints: six "key: value" lines, each ending in a newline. The
// tatoo is a long, so a negative stamp prints with its minus sign.
std::string info_text(int headerSize, int sampleCount, long tatoo, int langId, const char* language,
                      const char* langIdLanguage) {
    return "header-size: " + std::to_string(headerSize) + "\nsample-count: " + std::to_string(sampleCount) +
           "\ntatoo: " + std::to_string(tatoo) + "\nlang-id: " + std::to_string(langId) +
           "\nlanguage: " + language + "\nlang-id-language: " + langIdLanguage + "\n";
}

}  // namespace

// HOME and the config folder point into an empty temporary tree. The test snapshots that tree
// before the run, so the catalogue that is printed is the built-in one alone.
TEST(CliLanguages, PrintsTheFortyBuiltInLanguagesInCatalogueOrder) {
    fixtures::TempDir dir;
    fs::create_directories(dir / "home");
    const auto before = list_tree(dir.path());
    const run_tool::Result r = run_tool::vpm({"languages"}, run_tool::isolated_home(dir.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = r.out_lines();
    EXPECT_EQ(first_fields(lines), kCatalogueOrder);
    ASSERT_EQ(lines.size(), 40u);
    // Each line holds, tab-separated: code, lang id, header size, tatoo, sample count and name.
    // This is the same order as the config.ini keys in the next test.
    EXPECT_EQ(lines[0], "af\t42\t1412\t220344880\t128\tAfrikaans");
    EXPECT_EQ(lines[6], "de\t1\t1356\t171057200\t110\tDeutsch");
    EXPECT_EQ(lines[9], "en_gb_2\t14\t1384\t169871664\t116\tEnglish (British 2)");
    EXPECT_EQ(lines[39], "zht\t34\t1328\t154140720\t125\tChinese (Traditional)");
    // Reading the catalogue creates no folder and writes no file.
    EXPECT_EQ(list_tree(dir.path()), before);
}

// The override for "de" changes only its name, and "de" keeps its place as the seventh line. The
// new "xx" entry becomes the 41st line. "$HOME" is printed as written, not expanded.
TEST(CliLanguages, ConfigIniChangesAnEntryAndAddsItsNewKeyLast) {
    fixtures::TempDir dir;
    fs::create_directories(dir / "xdg/Tembrix");
    // \xE4 is one ISO-8859-1 byte in the file. The expected output holds its two-byte UTF-8 form,
    // \xC3\xA4.
    const std::string ini = "[Languages/de]\nName=Deutsch ($HOME)\n[Languages/xx]\nName=N\xE4he\nLangId=77\n"
                            "HeaderSize=1300\nTatoo=-5\nSampleCount=3\n";
    fixtures::write_text(dir / "xdg/Tembrix/config.ini", ini);
    const run_tool::Result r = run_tool::vpm({"languages"}, run_tool::isolated_home(dir.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.out_lines();
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[6], "de\t1\t1356\t171057200\t110\tDeutsch ($HOME)");
    EXPECT_EQ(lines[40], "xx\t77\t1300\t-5\t3\tN\xC3\xA4he");  // ISO-8859-1 in, UTF-8 out
    EXPECT_EQ(fixtures::read_text(dir / "xdg/Tembrix/config.ini"), ini);
}

// "language" names the full catalogue match and "lang-id-language" names the entry that has that
// lang id. The British header with lang id 14 yields en_gb and en_gb_2. German with lang id 0
// stays "de", but its lang id matches "en_us". The stamp 0xF0000001 is printed as a signed 32-bit
// value: 0xF0000001 − 2^32 = −268435455.
TEST(CliInfo, NamesTheFullMatchAndTheLangIdMatch) {
    struct Case {
        const char* name;
        Voice v;
        std::string expected;
    } const cases[] = {
        {"German", voice(1356, 171057200, 1, 110), info_text(1356, 110, 171057200, 1, "de", "de")},
        {"British", voice(1328, 188364848, 14, 110), info_text(1328, 110, 188364848, 14, "en_gb", "en_gb_2")},
        {"German with LangId 0", voice(1356, 171057200, 0, 110),
         info_text(1356, 110, 171057200, 0, "de", "en_us")},
        {"unknown", voice(1300, 123456789, 50, 100), info_text(1300, 100, 123456789, 50, "none", "none")},
        {"unknown stamp above 2^31", voice(1300, 0xF0000001u, 16, 3),
         info_text(1300, 3, -268435455, 16, "none", "none")},
    };
    // Each case writes the voice file and a work folder that holds only its header image.
    // sample_042.wav is never created, so "info" gets its answer from sample_000.bin alone when
    // given any work-folder name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::TempDir dir;
        fixtures::write_file(dir / "Voice.vpm", c.v.build());
        fs::create_directories(dir / "Voice");
        fixtures::write_file(dir / "Voice/sample_000.bin", c.v.image());
        const auto before = list_tree(dir.path());
        for (const std::string& file :
             {dir / "Voice.vpm", dir / "Voice/sample_000.bin", dir / "Voice/sample_042.wav"}) {
            const run_tool::Result r = run_tool::vpm({"info", file}, run_tool::isolated_home(dir.path()));
            EXPECT_EQ(r.status, 0) << file << ": " << r.err;
            EXPECT_EQ(r.out, c.expected) << file;
            EXPECT_EQ(r.err, "");
        }
        // Never writes: no description file even for an unknown voice.
        EXPECT_EQ(list_tree(dir.path()), before);
    }
}

// Every unreadable input ends the same way: status 1, nothing on stdout, and one stderr line that
// holds the case's text.
TEST(CliInfo, RefusesAFileItCannotReadWithOneLine) {
    fixtures::TempDir dir;
    const Bytes good = Voice::German(5).build();
    struct Case {
        const char* name;
        std::string file;
        Bytes content;  // written unless empty and `missing`
        bool missing;
        const char* errHas;
    } const cases[] = {
        {"missing file", dir / "absent.vpm", {}, true, "absent.vpm"},
        {"empty file", dir / "empty.vpm", {}, false, "too short"},
        {"truncated voice", dir / "cut.vpm", Bytes(good.begin(), good.begin() + 1360), false, "shorter than"},
        {"negative header size", dir / "neg.vpm",
         [&] {
             Bytes b = good;
             // Offset 16 holds the header size. 0x8000 is negative when read as a signed 16-bit
             // value, the type of the fixture's headerSize.
             fixtures::put16(b, 16, 0x8000);
             return b;
         }(),
         false, "out of range"},
        {"sample past the end", dir / "past.vpm",
         [&] {
             Bytes b = good;
             // Writes 0xFFFFFF00 four bytes past the 1356-byte German header. That value is far
             // beyond the file's length, and the refusal names it as sample 1.
             fixtures::put32(b, 1356 + 4, 0xFFFFFF00u);
             return b;
         }(),
         false, "sample 1"},
        {"work-folder file without its header image", dir / "w/sample_003.wav", {}, true, "sample_000.bin"},
        {"short header image", dir / "s/sample_000.bin", Bytes(good.begin(), good.begin() + 1000), false,
         "shorter than"},
        {"neither a voice nor a work-folder file", dir / "notes.txt", Bytes{'x'}, false, "neither"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Missing cases write nothing. The others first create their parent folder, which the two
        // work-folder cases (w/ and s/) need.
        if (!c.missing) {
            fs::create_directories(fs::path(c.file).parent_path());
            fixtures::write_file(c.file, c.content);
        }
        const run_tool::Result r = run_tool::vpm({"info", c.file}, run_tool::isolated_home(dir.path()));
        EXPECT_FALSE(r.signaled);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        ASSERT_EQ(r.err_lines().size(), 1u) << r.err;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
    }
}

// Extra or missing operands exit 2, with usage on stderr and an empty stdout. "--help" after the
// command exits 0 and starts stdout with that command's usage line.
TEST(CliLanguagesInfo, UsageErrorsAndHelp) {
    fixtures::TempDir dir;
    const auto env = run_tool::isolated_home(dir.path());
    struct Case {
        std::vector<std::string> args;
        int status;
    } const cases[] = {
        {{"languages", "extra"}, 2}, {{"info"}, 2}, {{"info", "a.vpm", "b.vpm"}, 2},
        {{"languages", "--help"}, 0}, {{"info", "--help"}, 0},
    };
    for (const Case& c : cases) {
        const run_tool::Result r = run_tool::vpm(c.args, env);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        if (c.status == 0) {
            EXPECT_EQ(r.out.rfind("usage: tembrix-vpm " + c.args[0], 0), 0u) << r.out;
        } else {
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
        }
    }
}
