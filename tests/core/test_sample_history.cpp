// The Undo history of sample files: each step puts back exactly the files one
// action overwrote or created, for the set it was made in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "edit/sample_history.h"
#include "lang/language.h"
#include "support/fixtures.h"
#include "support/voice_file.h"
#include "support/voice_ops.h"
#include "voice/voice_set.h"

namespace {

using fixtures::Bytes;

class History : public testing::Test {
protected:
    void SetUp() override {
        const Bytes voice = fixtures::Voice::German(3).build();
        for (const char* folder : {"A", "B"}) {
            std::filesystem::create_directory(tmp / folder);
            fixtures::write_file(tmp / folder + "/sample_000.bin", Bytes(voice.begin(), voice.begin() + 1356 + 8));
        }
        a = VoiceSet::Load(tmp / "A/sample", catalogue).value();
        b = VoiceSet::Load(tmp / "B/sample", catalogue).value();
        for (long n = 1; n <= 3; ++n) {
            fixtures::write_file(Path(a, n), Old(n));
            fixtures::write_file(Path(b, n), Old(n));
        }
        std::filesystem::remove(Path(a, 3));  // sample 3 of set A is missing
    }
    static std::string Path(const VoiceSet& set, long n) { return set.SamplePath(n).utf8_string(); }
    static Bytes Old(long n) { return Bytes(size_t(100 * n), uint8_t(n)); }
    static Bytes New(long n) { return Bytes(size_t(50 + n), uint8_t(0xA0 + n)); }
    // A change that writes new bytes into samples `numbers` of `set`.
    static std::function<Result()> Write(const VoiceSet& set, std::vector<long> numbers) {
        return [set, numbers] {
            for (long n : numbers) fixtures::write_file(Path(set, n), New(n));
            return Result();
        };
    }

    fixtures::TempDir tmp;
    language_list_t catalogue;
    VoiceSet a, b;
    SampleHistory history;
};

TEST_F(History, UndoPutsBackOverwrittenBytesAndRemovesCreatedFiles) {
    ASSERT_TRUE(history.Record(a, {1, 3}, "Two samples replaced", Write(a, {1, 3})));
    ASSERT_EQ(fixtures::read_file(Path(a, 3)), New(3));
    EXPECT_TRUE(history.CanUndo(a));
    EXPECT_EQ(history.UndoLabel(a), "Two samples replaced");

    std::vector<long> numbers;
    wxString label;
    ASSERT_TRUE(history.Undo(a, &numbers, &label));
    EXPECT_EQ(numbers, (std::vector<long>{1, 3}));
    EXPECT_EQ(label, "Two samples replaced");
    EXPECT_EQ(fixtures::read_file(Path(a, 1)), Old(1));
    EXPECT_FALSE(fixtures::exists(Path(a, 3)));
    EXPECT_FALSE(history.CanUndo(a));
    EXPECT_EQ(history.HeldBytes(), 0u);
    EXPECT_FALSE(history.Undo(a));  // nothing left: a refusal that touches nothing
}

TEST_F(History, StepsComeBackNewestFirstAndOnlyInTheirOwnSet) {
    ASSERT_TRUE(history.Record(a, {1}, "first", Write(a, {1})));
    ASSERT_TRUE(history.Record(b, {1}, "in B", Write(b, {1})));
    // The second change of sample 1 keeps the first change's bytes.
    const auto again = [this] { fixtures::write_file(Path(a, 1), Bytes{9, 9, 9}); return Result(); };
    ASSERT_TRUE(history.Record(a, {1}, "second", again));

    EXPECT_EQ(history.UndoLabel(a), "second");
    ASSERT_TRUE(history.Undo(a));
    EXPECT_EQ(fixtures::read_file(Path(a, 1)), New(1));
    EXPECT_EQ(history.UndoLabel(a), "first");
    ASSERT_TRUE(history.Undo(a));
    EXPECT_EQ(fixtures::read_file(Path(a, 1)), Old(1));
    EXPECT_FALSE(history.CanUndo(a));

    // Set B was never touched by the Undo of set A.
    EXPECT_EQ(fixtures::read_file(Path(b, 1)), New(1));
    EXPECT_TRUE(history.CanUndo(b));
}

// A set is known by its folder, not by how its path is spelt: opened again through
// a link to the folder, or a path with "." in it, it takes back its own steps.
TEST_F(History, ASetOpenedByAnotherPathToItsFolderUndoesItsOwnSteps) {
    ASSERT_TRUE(history.Record(a, {1}, "first", Write(a, {1})));
    std::filesystem::create_directory_symlink(tmp / "A", tmp / "link");
    for (const std::string& base : {tmp / "link/sample", tmp / "./A/sample"}) {
        SCOPED_TRACE(base);
        const VoiceSet again = VoiceSet::Load(base, catalogue).value();
        EXPECT_EQ(history.UndoLabel(again), "first");
    }
    const VoiceSet again = VoiceSet::Load(tmp / "link/sample", catalogue).value();
    ASSERT_TRUE(history.Undo(again));
    EXPECT_EQ(fixtures::read_file(Path(a, 1)), Old(1));
    EXPECT_FALSE(history.CanUndo(a));
    EXPECT_FALSE(history.CanUndo(b));
}

TEST_F(History, OnlyWhatChangedMakesAStep) {
    // A change that fails having written nothing leaves no step and keeps its failure.
    const Result refused = history.Record(a, {1, 2}, "failed", [] {
        return fail(Failure::Refused, "x", "only silence");
    });
    EXPECT_EQ(refused.error().kind(), Failure::Refused);
    EXPECT_FALSE(history.CanUndo(a));

    // One that fails part-way keeps what it did write.
    const Result partly = history.Record(a, {1, 2}, "partly", [this] {
        fixtures::write_file(Path(a, 2), New(2));
        return fail(Failure::CannotOpen, "x", "cannot read");
    });
    EXPECT_FALSE(partly);
    ASSERT_TRUE(history.CanUndo(a));
    std::vector<long> numbers;
    ASSERT_TRUE(history.Undo(a, &numbers));
    EXPECT_EQ(numbers, std::vector<long>{2});
    EXPECT_EQ(fixtures::read_file(Path(a, 2)), Old(2));
    EXPECT_EQ(fixtures::read_file(Path(a, 1)), Old(1));
}

// There, but no file to keep: a folder, or a FIFO (refused at once, not waited on).
TEST_F(History, ASampleThatCannotBeReadRefusesTheChange) {
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        std::filesystem::remove(Path(a, 2));
        if (fifo)
            ASSERT_EQ(::mkfifo(Path(a, 2).c_str(), 0644), 0);
        else
            std::filesystem::create_directory(Path(a, 2));
        bool ran = false;
        const Result r = history.Record(a, {1, 2}, "x", [&ran] { ran = true; return Result(); });
        EXPECT_FALSE(r);
        EXPECT_FALSE(ran);
        EXPECT_EQ(r.error().subject(), wxString(Path(a, 2)));
        EXPECT_FALSE(history.CanUndo(a));
    }
}

TEST_F(History, AFailedUndoKeepsItsStepForAnotherTry) {
    ASSERT_TRUE(history.Record(a, {1}, "x", Write(a, {1})));
    {
        voiceops::Unwritable folder(tmp / "A");
        if (!folder.ok()) GTEST_SKIP() << "this file system cannot refuse writes";
        const Result r = history.Undo(a);
        EXPECT_FALSE(r);
        EXPECT_EQ(fixtures::read_file(Path(a, 1)), New(1));  // the safe replace left it whole
        EXPECT_TRUE(history.CanUndo(a));
    }
    ASSERT_TRUE(history.Undo(a));
    EXPECT_EQ(fixtures::read_file(Path(a, 1)), Old(1));
}

TEST_F(History, TheOldestStepsGoWhenTheBudgetIsSpent) {
    SampleHistory small(450);  // two steps of sample 2 (200 bytes each), not three
    for (int k = 0; k < 3; ++k) {
        const auto write = [this, k] {
            fixtures::write_file(Path(a, 2), Bytes(200, uint8_t(k + 10)));
            return Result();
        };
        ASSERT_TRUE(small.Record(a, {2}, wxString::Format("%d", k), write));
    }
    EXPECT_EQ(small.StepCount(), 2u);
    EXPECT_EQ(small.HeldBytes(), 400u);
    ASSERT_TRUE(small.Undo(a));
    ASSERT_TRUE(small.Undo(a));
    EXPECT_EQ(fixtures::read_file(Path(a, 2)), Bytes(200, uint8_t(10)));
    EXPECT_FALSE(small.CanUndo(a));
}

}  // namespace
