// The sentence slots of a header image: row texts, the used-sample list, filtering
// and what a row plays, always reading inside the image only.
#include <gtest/gtest.h>

#include "lang/language.h"
#include "sentences/sentence_table.h"
#include "support/fixtures.h"

using fixtures::Bytes;
using fixtures::put16;
using fixtures::Voice;

// Failures show the text, not its characters one by one.
static void PrintTo(const wxString& s, std::ostream* os) { *os << '"' << s.utf8_str() << '"'; }

namespace {

// A language of `n` samples; the text of sample index i is "t<i>".
language_t Language(int n) {
    language_t l;
    l.key = "xx";
    l.SampleCount = n;
    for (int i = 0; i < n; ++i) l.sample_texts.push_back(wxString::Format("t%d", i));
    return l;
}

// A header image (HeaderSize + 8 bytes) whose slots hold `sentences`.
Bytes Image(std::vector<std::vector<uint16_t>> sentences) {
    Voice v = Voice::German(30);
    v.sentences = std::move(sentences);
    return v.image();
}

std::vector<std::vector<uint16_t>> Slots(std::initializer_list<std::pair<int, std::vector<uint16_t>>> set) {
    std::vector<std::vector<uint16_t>> slots(194);
    for (const auto& [slot, values] : set) slots[size_t(slot)] = values;
    return slots;
}

}  // namespace

TEST(SentenceTable, RowTextsShowSlotNumberSampleTextsAndUnknownValues) {
    const language_t lang = Language(30);
    SentenceTable table;
    table.SetImage(Image(Slots({{0, {}},
                                {4, {12, 40}},
                                {9, {29, 30, 0x7FFF, 0x8000, 0xFFFF}},
                                {193, {0}}})),
                   &lang);
    ASSERT_TRUE(table.HasImage());
    EXPECT_EQ(table.RowText(0), "#001: ");
    EXPECT_EQ(table.RowText(4), "#005: (013) t12 (041?) ");
    // Unsigned reading for texts: values of 0x8000 and above show up to 65536.
    EXPECT_EQ(table.RowText(9), "#010: (030) t29 (031?) (32768?) (32769?) (65536?) ");
    EXPECT_EQ(table.RowText(193), "#194: (001) t0 ");
    // Playback is not checked against SampleCount.
    EXPECT_EQ(table.PlayNumbers(9), (std::vector<long>{30, 31, 32768, 32769, 65536}));
    EXPECT_EQ(table.PlayNumbers(0), std::vector<long>{});
}

TEST(SentenceTable, CountsEachUsedSampleOnceWithTheSignedReading) {
    const language_t lang = Language(30);
    SentenceTable table;
    table.SetImage(Image(Slots({{2, {7, 3, 3}},
                                {5, {3}},
                                {8, {30, 0x8000, 0xFFFF, 29}},
                                {11, {0}}})),
                   &lang);
    EXPECT_EQ(table.UsedSamples(), (std::vector<int>{0, 3, 7, 29}));
    // A slot using sample 3 twice is shown once under its filter.
    EXPECT_EQ(table.RowsFor(3), (std::vector<int>{2, 5}));
    EXPECT_EQ(table.RowsFor(29), std::vector<int>{8});
    EXPECT_EQ(table.RowsFor(12), std::vector<int>{});
    // Above 0x7FFF the signed reading is negative: neither counted nor found by a filter,
    // even when the language has that many samples (the text then names the sample).
    const language_t big = Language(40000);
    table.SetImage(Image(Slots({{0, {0x8000, 5}}})), &big);
    EXPECT_EQ(table.UsedSamples(), std::vector<int>{5});
    EXPECT_EQ(table.RowsFor(0x8000), std::vector<int>{});
    EXPECT_EQ(table.RowText(0), "#001: (32769) t32768 (006) t5 ");
}

TEST(SentenceTable, FilteredRowsCarryTheirSlotNumber) {
    const language_t lang = Language(30);
    SentenceTable table;
    table.SetImage(Image(Slots({{56, {5}}, {100, {1, 5}}, {120, {6}}})), &lang);
    const std::vector<int> rows = table.RowsFor(5);
    ASSERT_EQ(rows, (std::vector<int>{56, 100}));
    EXPECT_EQ(table.RowText(rows[0]), "#057: (006) t5 ");
    const std::vector<int> all = table.RowsFor(-1);
    ASSERT_EQ(all.size(), 194u);
    for (int s = 0; s < 194; ++s) EXPECT_EQ(all[size_t(s)], s);
}

TEST(SentenceTable, AnyNumberOfSamplesFitsTheUsedSampleList) {
    const language_t lang = Language(300);
    std::vector<std::vector<uint16_t>> slots(194);
    for (uint16_t v = 0; v < 300; v += 2) slots[v % 194].push_back(v);
    SentenceTable table;
    table.SetImage(Image(slots), &lang);
    ASSERT_EQ(table.UsedSamples().size(), 150u);
    EXPECT_EQ(table.UsedSamples().front(), 0);
    EXPECT_EQ(table.UsedSamples().back(), 298);
}

TEST(SentenceTable, ImageWithoutSentencesShowsEverySlotAndUsesNothing) {
    const language_t lang = Language(30);
    SentenceTable table;
    table.SetImage(Image({}), &lang);
    EXPECT_TRUE(table.UsedSamples().empty());
    EXPECT_EQ(table.RowsFor(-1).size(), 194u);
    EXPECT_EQ(table.RowText(193), "#194: ");
    EXPECT_TRUE(table.RowsFor(0).empty());
}

TEST(SentenceTable, WithoutAnImageOrLanguageRowsNameTheirSlotAndPlayNothing) {
    const language_t lang = Language(30);
    const Bytes full = Image(Slots({{0, {1, 2}}}));
    struct Case {
        const char* name;
        Bytes image;
        const language_t* language;
    } cases[] = {
        {"short image", Bytes(full.begin(), full.begin() + 795), &lang},
        {"empty image", Bytes(), &lang},
        {"no language", full, nullptr},
    };
    for (const Case& c : cases) {
        SentenceTable table;
        table.SetImage(c.image, c.language);
        EXPECT_EQ(table.RowText(0), "Sentence #001") << c.name;
        EXPECT_EQ(table.RowText(193), "Sentence #194") << c.name;
        EXPECT_TRUE(table.UsedSamples().empty()) << c.name;
        EXPECT_EQ(table.RowsFor(-1).size(), 194u) << c.name;
    }
    // A language kept after the image is gone: the same rows, and nothing to play.
    SentenceTable table;
    table.SetImage(full, &lang);
    ASSERT_EQ(table.PlayNumbers(0), (std::vector<long>{2, 3}));
    table.ClearImage(&lang);
    EXPECT_FALSE(table.HasImage());
    EXPECT_EQ(table.RowText(0), "Sentence #001");
    EXPECT_TRUE(table.PlayNumbers(0).empty());
    EXPECT_TRUE(table.UsedSamples().empty());
    EXPECT_TRUE(table.RowsFor(1).empty());
}

TEST(SentenceTable, ReadsOnlyTheEntriesInsideTheImage) {
    const language_t lang = Language(30);
    Bytes b(801, 0);  // the table, then 5 bytes of list
    // Slot 0: 3 entries, of which 2 whole ones lie inside; the third is cut in half.
    put16(b, 20, 3);
    put16(b, 22, 796);
    put16(b, 796, 4);
    put16(b, 798, 6);
    b[800] = 9;
    // Slot 1: the most a slot can claim, starting far past the end.
    put16(b, 24, 0xFFFF);
    put16(b, 26, 0xFFFF);
    // Slot 2: its one value is the half at the very end.
    put16(b, 28, 1);
    put16(b, 30, 800);
    SentenceTable table;
    table.SetImage(b, &lang);
    ASSERT_TRUE(table.HasImage());
    EXPECT_EQ(table.RowText(0), "#001: (005) t4 (007) t6 ");
    EXPECT_EQ(table.PlayNumbers(0), (std::vector<long>{5, 7}));
    EXPECT_EQ(table.UsedSamples(), (std::vector<int>{4, 6}));
    EXPECT_EQ(table.RowText(1), "#002: ");
    EXPECT_TRUE(table.PlayNumbers(1).empty());
    EXPECT_EQ(table.RowText(2), "#003: ");
    EXPECT_TRUE(table.RowsFor(9).empty());

    // 796 bytes hold the table and nothing else: every slot reads empty.
    b.resize(796);
    table.SetImage(b, &lang);
    ASSERT_TRUE(table.HasImage());
    EXPECT_EQ(table.RowText(0), "#001: ");
    EXPECT_TRUE(table.UsedSamples().empty());
}
