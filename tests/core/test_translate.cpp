// Texts shown to the user: the placeholders of a format filled in the order a
// translation puts them, and the lookups the programs install.
#include <gtest/gtest.h>

#include "base/translate.h"

namespace {

TEST(Translate, FillPutsEachValueWhereTheFormatAsks) {
    struct Case {
        const char* format;
        std::initializer_list<std::string_view> values;
        const char* filled;
    };
    const Case cases[] = {
        {"sample %s: %d bytes", {"042", "512"}, "sample 042: 512 bytes"},
        {"%2$s, then %1$s", {"first", "second"}, "second, then first"},
        {"100%% of %s", {"it"}, "100% of it"},
        {"%s and %s", {"one"}, "one and %s"},       // a value missing keeps its placeholder
        {"%3$s", {"a", "b"}, "%3$s"},
        {"%5d %x % s%", {"9"}, "%5d %x % s%"},       // what it does not know stays as it is
        {"%s", {"%1$s %s"}, "%1$s %s"},             // values are never read as formats
        {"", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fill(c.format, c.values), c.filled) << c.format;
}

TEST(Translate, TextsAreTheInstalledLookupsAndEnglishWithoutOne) {
    EXPECT_EQ(trf("%s of %d", "seven", 9), "seven of 9");
    EXPECT_EQ(trf_n("%d sample", "%d samples", 1, 1), "1 sample");
    EXPECT_EQ(trf_n("%d sample", "%d samples", 0, 0), "0 samples");

    set_translator([](const char* english) { return "<" + std::string(english) + ">"; },
                   [](const char* one, const char*, std::uint64_t n) { return std::string(one) + "#" + std::to_string(n); });
    EXPECT_EQ(tr("Open"), "<Open>");
    EXPECT_EQ(trf("%s of %d", "seven", 9), "<seven of 9>");
    EXPECT_EQ(tr_n("a", "b", 3), "a#3");
    set_translator(nullptr, nullptr);
    EXPECT_EQ(tr("Open"), "Open");
}

}  // namespace
