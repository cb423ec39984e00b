// The status line of a replace and the summary of a drop.
#include <gtest/gtest.h>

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

TEST(EditTexts, ReplaceStatusGivesLengthAndLoudnessDifference) {
    EXPECT_EQ(replace_status(Report(42, 1.42, -0.31)), "Sample 042 replaced (1.4 s, -0.3 LU)");
    EXPECT_EQ(replace_status(Report(7, 0.96, 0.26)), "Sample 007 replaced (1.0 s, +0.3 LU)");
    EXPECT_EQ(replace_status(Report(110, 2.0, -0.04)), "Sample 110 replaced (2.0 s, 0.0 LU)");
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
