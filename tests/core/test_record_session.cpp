// The recording session's walk over the samples.
#include <gtest/gtest.h>

#include "record/record_session.h"

namespace {

TEST(RecordSession, WalksEverySampleOrOnlyTheOnesNotYetRecorded) {
    RecordSession s(6, {2});  // sample 2 was replaced before the session
    EXPECT_EQ(s.Current(), 1);
    EXPECT_EQ(s.Previous(), 0);
    EXPECT_EQ(s.Next(), 2);

    s.SetOnlyNotRecorded(true);
    EXPECT_EQ(s.Next(), 3);
    s.SetCurrent(3);
    s.MarkKept(3);
    s.SetCurrent(5);
    EXPECT_EQ(s.Previous(), 4);
    s.SetCurrent(4);
    EXPECT_EQ(s.Previous(), 1);
    EXPECT_EQ(s.Next(), 5);

    s.SetOnlyNotRecorded(false);
    EXPECT_EQ(s.Previous(), 3);
    s.SetCurrent(6);
    EXPECT_EQ(s.Next(), 0);
    s.SetCurrent(7);  // out of range: stays
    EXPECT_EQ(s.Current(), 6);
}

TEST(RecordSession, KeptTakeMovesOnAndTheFilteredWalkWrapsToWhatWasSkipped) {
    RecordSession s(4);
    s.SetCurrent(4);
    s.MarkKept(4);
    EXPECT_EQ(s.AfterKeep(), 0);  // the last sample: nowhere further

    s.SetOnlyNotRecorded(true);
    s.MarkKept(1);
    EXPECT_EQ(s.AfterKeep(), 2);  // back to the first one skipped
    s.MarkKept(2);
    s.MarkKept(3);
    EXPECT_EQ(s.AfterKeep(), 0);  // all recorded
}

TEST(RecordSession, ProgressCountsSamplesKeptInThisSessionOnce) {
    RecordSession s(110, {5, 6});
    s.SetCurrent(37);
    for (long n : {1, 2, 3, 3, 37}) s.MarkKept(n);
    EXPECT_EQ(s.ProgressText(), "Sample 37 of 110, 4 recorded in this session");
    EXPECT_TRUE(s.IsRecorded(5));
    EXPECT_FALSE(s.IsRecorded(4));
}

}  // namespace
