// Files dropped on the window: which sample each is for, and what is opened instead.
#include <gtest/gtest.h>
#include <memory>
#include <wx/arrstr.h>

#include "edit/dropped_files.h"
#include "support/fixtures.h"
#include "support/voice_sets.h"

namespace {

// Each case gives the expected number, or 0 where the name holds none. Only the file name counts,
// never the folder: the take2 and v1.0 cases show this. A number counts when it is the whole stem,
// follows a "sample_" or "Sample " prefix, or comes before " - " or "-" and words. In any other
// place it is part of the words.
TEST(DroppedFiles, SampleNumberFromTheName) {
    const struct {
        const char* path;
        long number;
    } cases[] = {
        {"/a/042.wav", 42},
        {"/a/sample_042.flac", 42},
        {"/a/042 - Turn left.mp3", 42},
        {"/a/7.ogg", 7},
        {"/a/Sample 110.WAV", 110},
        {"/a/take2/sample_003.wav", 3},        // digits of the folder do not count
        {"/a/042-Turn left.wav", 42},
        // A number anywhere else in a name is part of its words.
        {"/a/12 take 3.wav", 0},
        {"/a/turn left (2).opus", 0},
        {"/a/Kilometer (2).wav", 0},
        {"/a/take 12 v2.wav", 0},
        {"/a/take 2 of 9 (final).wav", 0},
        {"/a/sample_042 v2.wav", 0},
        {"/a/resample_042.wav", 0},
        {"/a/turn left.wav", 0},
        {"/a/20240131.wav", 0},                // a date, not a sample number
        {"/a/042", 42},                        // no extension
        {"/a/v1.0/no number.wav", 0},
    };
    // All cases run in one test, so the path streamed into each failure names the case that broke.
    for (const auto& c : cases) EXPECT_EQ(sample_number_in_name(c.path), c.number) << c.path;
}

class DropPlanning : public testing::Test {
protected:
    // Builds a work folder: Voice.vpm, plus Voice/sample_000.bin holding the header image of a
    // German voice with 110 samples. That image is loaded as voice. Beside it goes a
    // sample_004.wav, and the same file also goes under Loose.
    void SetUp() override {
        fixtures::write_file(tmp / "Voice.vpm", {1, 2, 3});
        std::filesystem::create_directory(tmp / "Voice");
        fixtures::write_file(tmp / "Voice/sample_000.bin", fixtures::Voice::German(110).image());
        // The set is found through its base path "Voice/sample", so its sample files are named
        // from that base, as in sample_004.wav.
        voice = std::make_unique<VoiceSet>(voice_sets::at(tmp / "Voice/sample"));
        fixtures::write_file(tmp / "Voice/sample_004.wav", {1});
        std::filesystem::create_directory(tmp / "Loose");
        fixtures::write_file(tmp / "Loose/sample_004.wav", {1});  // no header image beside it
    }
    // Wraps the paths, in their given order, into the wxArrayString that plan_drop takes.
    static wxArrayString Files(const std::vector<std::string>& paths) {
        wxArrayString a;
        for (const std::string& p : paths) a.Add(p);
        return a;
    }
    fixtures::TempDir tmp;
    std::unique_ptr<VoiceSet> voice;  // a set of 110 samples
};

// A single file on button 17 goes to sample 17, even though its name reads 4. Nothing opens and
// nothing is skipped.
TEST_F(DropPlanning, OneFileOnAButtonReplacesThatSampleWhateverItsName) {
    const DropPlan plan = plan_drop(Files({tmp / "Loose/sample_004.wav"}), 17, voice.get());
    ASSERT_EQ(plan.replace.size(), 1u);
    EXPECT_EQ(plan.replace[0].number, 17);
    EXPECT_EQ(plan.replace[0].path, tmp / "Loose/sample_004.wav");
    EXPECT_TRUE(plan.open.empty());
    EXPECT_TRUE(plan.skipped.empty());
}

// Target 0 is a drop on no button, and 5 is a drop on a button. The voice file opens either way.
// The header image and the work-folder sample open at 0 but replace sample 5 at 5.
TEST_F(DropPlanning, OneVoiceOrWorkFolderFileOpens) {
    for (const std::string& path : {tmp / "Voice.vpm", tmp / "Voice/sample_000.bin", tmp / "Voice/sample_004.wav"}) {
        for (long target : {0L, 5L}) {
            const DropPlan plan = plan_drop(Files({path}), target, voice.get());
            // A sample file of a work folder dropped on a button is audio like any other.
            const bool replaces = target > 0 && path != tmp / "Voice.vpm";
            EXPECT_EQ(plan.open, replaces ? "" : path) << path << " on " << target;
            EXPECT_EQ(plan.replace.size(), replaces ? 1u : 0u);
        }
    }
    // Open needs no voice loaded.
    EXPECT_EQ(plan_drop(Files({tmp / "Voice.vpm"}), 0, nullptr).open, tmp / "Voice.vpm");
    // A loose file is no work folder: it goes by its number.
    const DropPlan loose = plan_drop(Files({tmp / "Loose/sample_004.wav"}), 0, voice.get());
    // Loose has no header image beside the file, so it is no work folder, and the 4 in its name
    // picks the sample.
    EXPECT_TRUE(loose.open.empty());
    ASSERT_EQ(loose.replace.size(), 1u);
    EXPECT_EQ(loose.replace[0].number, 4);
}

// With several files the target 5 plays no part: each file goes by its own number. Replacements
// come sorted by number, 3 before 42, although 42 was dropped first. Skips keep the order of the
// drop.
TEST_F(DropPlanning, SeveralFilesGoByTheirNumbersAndEverySkipSaysWhy) {
    const DropPlan plan = plan_drop(Files({"/in/sample_042.flac", "/in/notes.txt", "/in/003 - left.mp3",
                                           "/in/200.wav", "/in/7.wav", "/in/007.ogg", tmp / "Voice.vpm", tmp.path()}), 5, voice.get());
    EXPECT_TRUE(plan.open.empty());
    ASSERT_EQ(plan.replace.size(), 2u);
    EXPECT_EQ(plan.replace[0].number, 3);
    EXPECT_EQ(plan.replace[0].path, "/in/003 - left.mp3");
    // Sample 7 is named by both 7.wav and 007.ogg, so neither is used. 200 lies outside 1 to 110.
    EXPECT_EQ(plan.replace[1].number, 42);

    std::vector<std::string> skipped;
    // Joining path and reason into one string lets a single comparison check the order and the
    // wording of every skip.
    for (const SkippedFile& s : plan.skipped) skipped.push_back((s.path + ": " + s.why).utf8_string());
    const std::vector<std::string> expected = {
        "/in/notes.txt: no sample number in its name",
        "/in/200.wav: this voice has no sample 200 (it has 1 to 110)",
        "/in/7.wav: several dropped files name sample 007",
        "/in/007.ogg: several dropped files name sample 007",
        tmp / "Voice.vpm" + ": a voice file: drop it alone to open it",
        tmp.path() + ": a folder",
    };
    EXPECT_EQ(skipped, expected);
}

// With a null voice every file is skipped with the same reason; the first one is checked for its
// wording.
TEST_F(DropPlanning, WithoutAVoiceNothingIsReplaced) {
    const DropPlan plan = plan_drop(Files({"/in/001.wav", "/in/002.wav"}), 0, nullptr);
    EXPECT_TRUE(plan.replace.empty());
    ASSERT_EQ(plan.skipped.size(), 2u);
    EXPECT_EQ(plan.skipped[0].why, "no voice is loaded");
}

}  // namespace
