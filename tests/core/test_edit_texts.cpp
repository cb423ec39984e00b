// How measures read, the status line of a replace and the summary of a drop, and that
// such texts reach the catalogs as whole messages.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "base/translate.h"
#include "convert/measure_text.h"
#include "edit/edit_texts.h"
#include "sentences/user_sentences.h"
#include "speech/speech_command.h"

namespace {

ReplaceReport Report(long n, double seconds, double diff, bool levelled = true) {
    ReplaceReport r;
    r.number = n;
    r.seconds = seconds;
    r.loudnessDiffLu = diff;
    r.levelled = levelled;
    return r;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// One table for the command line, the check table and the recording window: no
// figure that rounds to zero reads "-0.0", silence reads "-inf".
TEST(MeasureText, RoundsHalfAwayFromZeroAndNeverWritesMinusZero) {
    struct Case {
        double value;
        const char *level, *difference;
    } cases[] = {
        {-0.04, "0.0", "+0.0 LU"},     {-0.0, "0.0", "+0.0 LU"},    {0.04, "0.0", "+0.0 LU"},
        {-0.05, "-0.1", "-0.1 LU"},    {0.05, "0.1", "+0.1 LU"},    {-0.31, "-0.3", "-0.3 LU"},
        {0.26, "0.3", "+0.3 LU"},      {-23.449, "-23.4", "-23.4 LU"}, {-23.45, "-23.5", "-23.5 LU"},
        {-1.0, "-1.0", "-1.0 LU"},     {12.0, "12.0", "+12.0 LU"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(level_figure(c.value), c.level) << c.value;
        EXPECT_EQ(difference_text(c.value, "LU"), c.difference) << c.value;
    }
    EXPECT_EQ(level_figure(-kInf), "-inf");
    EXPECT_EQ(level_text(-kInf, "LUFS"), "-inf LUFS");
    EXPECT_EQ(level_text(-0.04, "dBFS"), "0.0 dBFS");
    EXPECT_EQ(level_text(-17.96, "LUFS"), "-18.0 LUFS");
    EXPECT_EQ(seconds_text(1.424, 2), "1.42 s");
    EXPECT_EQ(seconds_text(1.425, 2), "1.43 s");
    EXPECT_EQ(seconds_text(0.96, 1), "1.0 s");
    EXPECT_EQ(seconds_figure(0.004, 2), "0.00");
}

// The documented examples of both places that print it: "+0.0 LU" on the command
// line, "-0.3 LU" in the window.
TEST(EditTexts, ReplaceStatusGivesLengthAndSignedLoudnessDifference) {
    EXPECT_EQ(replace_status(Report(42, 1.42, -0.31)), "Sample 042 replaced (1.4 s, -0.3 LU)");
    EXPECT_EQ(replace_status(Report(42, 1.3, 0.0)), "Sample 042 replaced (1.3 s, +0.0 LU)");
    EXPECT_EQ(replace_status(Report(7, 0.96, 0.26)), "Sample 007 replaced (1.0 s, +0.3 LU)");
    EXPECT_EQ(replace_status(Report(110, 2.0, -0.04)), "Sample 110 replaced (2.0 s, +0.0 LU)");
    EXPECT_EQ(replace_status(Report(3, 0.5, 0, false)), "Sample 003 replaced (0.5 s)");
}

TEST(EditTexts, FailureReasonLeavesOutTheFile) {
    EXPECT_EQ(failure_reason(fail(Failure::Refused, "'/a/b.wav'", "only silence")), "only silence");
    EXPECT_EQ(failure_reason(fail(Failure::CannotOpen, "'/a/b.wav'", "cannot open", ENOENT)),
              "cannot open: No such file or directory");
}

TEST(EditTexts, DropSummaryListsWhatWasReplacedAndWhatWasSkippedWithWhy) {
    const std::vector<DroppedReplace> replaced = {{"/in/003 - left.mp3", Report(3, 0.8, 0.2)},
                                                  {"/in/sample_042.flac", Report(42, 1.4, -0.3)}};
    const std::vector<SkippedFile> skipped = {{"/in/notes.txt", "no sample number in its name"}};
    EXPECT_EQ(drop_summary(replaced, skipped),
              "2 samples replaced:\n"
              "003 from 003 - left.mp3 (0.8 s, +0.2 LU)\n"
              "042 from sample_042.flac (1.4 s, -0.3 LU)\n"
              "\n"
              "1 file skipped:\n"
              "notes.txt: no sample number in its name");
    EXPECT_EQ(drop_summary({}, skipped), "1 file skipped:\nnotes.txt: no sample number in its name");
}

// A catalog of a few texts, one of them with its values the other way round, as
// a language whose word order differs puts them.
const std::map<std::string, std::string> kCatalog = {
    {"Sample %s replaced %s", "%2$s: Probe %1$s ersetzt"},
    {"Sample %s", "Probe %s"},
    {"%s from %s %s", "%s aus %s %s"},
    {"\"%s\" is not a sample number: separate the numbers with blanks", "keine Nummer: %s"},
    {"the speech command", "der Sprachbefehl"},
    {"has an unclosed quote", "hat ein offenes Anführungszeichen"},
};
std::string look_up(const char* english) {
    const auto it = kCatalog.find(english);
    return it == kCatalog.end() ? english : it->second;
}
std::string look_up_plural(const char* one, const char* other, std::uint64_t n) {
    const std::string english = n == 1 ? one : other;
    return english == "%d samples replaced:" ? "%d Proben ersetzt:" : english;
}

// Installs the catalog above for one test; English again afterwards.
struct Translated {
    Translated() { set_translator(look_up, look_up_plural); }
    ~Translated() { set_translator(nullptr, nullptr); }
};

TEST(EditTexts, TextsAreLookedUpAsWholeMessagesWithTheirValuesWhereTheTranslationPutsThem) {
    const Translated german;
    EXPECT_EQ(replace_status(Report(42, 1.42, -0.31)).utf8_string(), "(1.4 s, -0.3 LU): Probe 042 ersetzt");
    EXPECT_EQ(sample_name(7).utf8_string(), "Probe 007");
    EXPECT_EQ(drop_summary({{"/in/003.wav", Report(3, 0.8, 0.2)}, {"/in/004.wav", Report(4, 0.5, 0.0)}}, {})
                  .utf8_string(),
              "2 Proben ersetzt:\n003 aus 003.wav (0.8 s, +0.2 LU)\n004 aus 004.wav (0.5 s, +0.0 LU)");
    wxString out, why;
    EXPECT_FALSE(UserSentences::Normalise("3,4", 10, out, &why));
    EXPECT_EQ(why.utf8_string(), "keine Nummer: 3,4");
    const Expected<std::vector<wxString>> words = split_speech_command("say '{out}");
    ASSERT_FALSE(words);
    EXPECT_EQ(message_of(words).utf8_string(), "der Sprachbefehl: hat ein offenes Anführungszeichen");
}

}  // namespace
