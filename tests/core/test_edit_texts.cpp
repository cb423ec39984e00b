// How measures read, the status line of a replace and the summary of a drop.
#include <gtest/gtest.h>

#include <limits>

#include "convert/measure_text.h"
#include "edit/edit_texts.h"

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

}  // namespace
