// The window's document: changes of sample files go through the open set as Undo
// steps, say their outcome in one line and tell the views; nothing changes while
// no set is open.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "convert/audio_frames.h"
#include "convert/convert_take.h"
#include "convert/wav_format.h"
#include "edit/voice_document.h"
#include "lang/language.h"
#include "support/audio_files.h"
#include "support/fixtures.h"
#include "support/voice_folder.h"
#include "support/wav.h"

namespace {

using fixtures::Bytes;

class Document : public testing::Test {
protected:
    Document()
        : voice(voice_folder::tone_voice(3, wav::Format::Pcm16)),
          base(voice_folder::make(tmp, voice, "Voice")),
          document({[this](const wxString& text) { said.push_back(text); }, [this] { ++changes; }}) {}

    // The set of sample base `b`, as the window opens it.
    VoiceSet Load(const std::string& b) {
        Expected<VoiceSet> set = VoiceSet::Load(b, catalogue);
        EXPECT_TRUE(set) << set.message();
        return std::move(*set);
    }
    std::string Take(const std::string& name, double hz) {
        const std::string path = tmp / name;
        EXPECT_TRUE(audio_files::write(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1,
                                       audio_files::tone(44100, 1, 0.6, hz, 0.5, 0.1, 0.1)));
        return path;
    }
    Bytes Sample(long n) const { return fixtures::read_file(voice_folder::sample_path(base, n)); }
    wxString LastSaid() const { return said.empty() ? wxString() : said.back(); }

    fixtures::TempDir tmp;
    language_list_t catalogue;  // the document works on sets the catalogue does not know too
    fixtures::Voice voice;
    std::string base;
    std::vector<wxString> said;
    int changes = 0;
    VoiceDocument document;
};

TEST_F(Document, NothingChangesWhileNoSetIsOpen) {
    const auto before = voice_folder::snapshot(tmp.path());
    const std::string take = Take("take.flac", 500);
    const Result results[] = {
        document.ReplaceSampleFromFile(1, take),
        document.RevertSample(1),
        document.UndoSampleChange(),
        document.ChangeSamples({1}, "anything", [](const VoiceSet&) { return Result(); }),
    };
    for (const Result& r : results) {
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind(), Failure::Refused);
    }
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.CanRevert());
    EXPECT_TRUE(document.ChangedSamples().empty());
    std::filesystem::remove(take);
    EXPECT_EQ(voice_folder::snapshot(tmp.path()), before);
}

TEST_F(Document, AReplaceIsOneStepThatUndoTakesBackAndEachIsSaidAndShown) {
    document.Open(Load(base));
    ASSERT_TRUE(document.CanRevert());
    EXPECT_EQ(document.ChangedSamples(), std::vector<bool>(3, false));

    ASSERT_TRUE(document.ReplaceSampleFromFile(2, Take("take.flac", 500)));
    EXPECT_NE(Sample(2), voice.samples[1]);
    EXPECT_TRUE(LastSaid().Matches("Sample 002 replaced (0.? s, *.? LU)")) << LastSaid();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(document.ChangedSamples(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(document.CanUndo());
    EXPECT_EQ(document.UndoLabel(), "Replace sample 002");

    ASSERT_TRUE(document.UndoSampleChange());
    EXPECT_EQ(Sample(2), voice.samples[1]);
    EXPECT_EQ(LastSaid(), "Undone: Replace sample 002");
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(document.IsSampleChanged(2));
    EXPECT_FALSE(document.CanUndo());
    // Nothing left to take back: refused, and nothing said.
    EXPECT_FALSE(document.UndoSampleChange());
    EXPECT_EQ(LastSaid(), "Undone: Replace sample 002");
}

TEST_F(Document, AFailedChangeIsSaidKeepsTheFilesAndLeavesNoStep) {
    document.Open(Load(base));
    fixtures::write_text(tmp / "notes.txt", "not audio");
    const Result r = document.ReplaceSampleFromFile(3, tmp / "notes.txt");
    ASSERT_FALSE(r);
    EXPECT_TRUE(LastSaid().StartsWith("Sample 003 not replaced: " + tmp / "notes.txt" + ":")) << LastSaid();
    EXPECT_EQ(Sample(3), voice.samples[2]);
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.IsSampleChanged(3));
}

TEST_F(Document, RevertBringsBackTheVoiceFilesSampleAsAStepOfItsOwn) {
    fixtures::write_file(voice_folder::sample_path(base, 1), Bytes(300, 7));  // changed by hand before opening
    document.Open(Load(base));
    EXPECT_TRUE(document.IsSampleChanged(1));

    ASSERT_TRUE(document.RevertSample(1));
    EXPECT_EQ(Sample(1), voice.samples[0]);
    EXPECT_EQ(LastSaid(), "Sample 001 reverted to the original");
    EXPECT_FALSE(document.IsSampleChanged(1));
    EXPECT_EQ(document.UndoLabel(), "Revert sample 001");

    std::filesystem::remove(tmp / "Voice.vpm");
    document.Open(Load(base));
    EXPECT_FALSE(document.CanRevert());
    EXPECT_FALSE(document.RevertSample(1));
    EXPECT_TRUE(LastSaid().StartsWith("Sample 001 not reverted: ")) << LastSaid();
}

TEST_F(Document, EachSetKeepsItsOwnStepsWhileAnotherIsOpen) {
    const std::string other = voice_folder::make(tmp, voice, "Other");
    document.Open(Load(base));
    ASSERT_TRUE(document.ReplaceSampleFromFile(1, Take("take.flac", 500)));

    document.Open(Load(other));
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.UndoSampleChange());
    document.Close();
    EXPECT_EQ(document.Set(), nullptr);
    EXPECT_FALSE(document.CanUndo());

    document.Open(Load(base));
    EXPECT_TRUE(document.IsSampleChanged(1));
    EXPECT_EQ(document.UndoLabel(), "Replace sample 001");
    ASSERT_TRUE(document.UndoSampleChange());
    EXPECT_EQ(Sample(1), voice.samples[0]);
    EXPECT_EQ(document.History().StepCount(), 0u);
}

TEST_F(Document, FixConvertsTheForeignFormatsAsOneStep) {
    // Sample 2 in another format than the voice's: 8-bit PCM.
    fixtures::write_file(voice_folder::sample_path(base, 2),
                         wav::encode(wav::Format::Pcm8, 22050, 1, wav::tone(22050, 1, 0.5, 340.0, 0.2)));
    document.Open(Load(base));
    const Bytes foreign = Sample(2);

    ASSERT_TRUE(document.FixSampleFormats());
    EXPECT_EQ(LastSaid(), "1 sample converted to the voice's format");
    EXPECT_NE(Sample(2), foreign);
    EXPECT_EQ(document.UndoLabel(), "Convert samples to the voice's format");
    ASSERT_TRUE(document.UndoSampleChange());
    EXPECT_EQ(Sample(2), foreign);
}

// A take as the recording window's Keep hands it over: 48 kHz mono floats.
AudioFrames KeptTake(double hz) {
    AudioFrames take;
    take.rate = 48000;
    take.channels = 1;
    take.samples = audio_files::tone(48000, 1, 0.8, hz, 0.5, 0.2, 0.2);
    return take;
}

// Every change of the window, and its Undo, replaces a sample that is a link with a
// file of its own: the file the link names, outside the work folder, stays as it was.
TEST_F(Document, ALinkedSampleIsReplacedItselfAndWhatItNamesStays) {
    namespace fs = std::filesystem;
    fixtures::write_text(tmp / "notes.txt", "my notes");
    // A WAV in another format than the voice's, for the conversion to act on.
    fixtures::write_file(tmp / "foreign.wav",
                         wav::encode(wav::Format::Pcm8, 22050, 1, wav::tone(22050, 1, 0.5, 340.0, 0.2)));
    const std::string take = Take("take.flac", 500);
    struct Case {
        const char* name;
        std::string target;  // what the link names
        std::function<Result()> change;
    } const cases[] = {
        {"replace from a file", tmp / "notes.txt", [&] { return document.ReplaceSampleFromFile(1, take); }},
        {"keep a take", tmp / "notes.txt",
         [&] { return document.ReplaceSampleFromFrames(1, KeptTake(600), ConvertOptions()); }},
        {"revert", tmp / "notes.txt", [&] { return document.RevertSample(1); }},
        {"convert", tmp / "foreign.wav", [&] { return document.FixSampleFormats(); }},
        {"undo", tmp / "moved.wav",
         [&] {
             // The sample this window wrote, moved out and linked back in by hand.
             return document.UndoSampleChange();
         }},
    };
    const std::string sample = voice_folder::sample_path(base, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.Open(Load(base));
        if (c.target == tmp / "moved.wav") {
            ASSERT_TRUE(document.ReplaceSampleFromFile(1, take));
            fs::rename(sample, c.target);
        } else {
            fs::remove(sample);
        }
        fs::create_symlink(c.target, sample);
        const Bytes before = fixtures::read_file(c.target);
        const Result r = c.change();
        ASSERT_TRUE(r) << r.message();
        EXPECT_EQ(fixtures::read_file(c.target), before);
        EXPECT_FALSE(fs::is_symlink(sample));
        EXPECT_NE(Sample(1), before);
    }
}

// Undo takes back only what this window wrote: a sample changed since by another
// program or another window is kept, and the status line says so.
TEST_F(Document, UndoKeepsASampleChangedElsewhereSinceAndSaysSo) {
    document.Open(Load(base));
    ASSERT_TRUE(document.ReplaceSampleFromFile(2, Take("take.flac", 500)));
    const Bytes outside = voice.samples[2];  // the command-line tool writes sample 2 again
    fixtures::write_file(voice_folder::sample_path(base, 2), outside);
    EXPECT_FALSE(document.UndoSampleChange());
    EXPECT_TRUE(LastSaid().StartsWith("Undo failed: " + voice_folder::sample_path(base, 2) + ": changed elsewhere"))
        << LastSaid();
    EXPECT_EQ(Sample(2), outside);
    EXPECT_FALSE(document.CanUndo());

    // Rewritten with the same bytes (a touch, a copy back): still this window's to undo.
    ASSERT_TRUE(document.ReplaceSampleFromFile(2, Take("take.flac", 700)));
    const Bytes written = Sample(2);
    fixtures::write_file(voice_folder::sample_path(base, 2), written);
    ASSERT_TRUE(document.UndoSampleChange());
    EXPECT_EQ(Sample(2), outside);

    // Two windows on one folder: A replaces, B reverts, A's Undo finds B's revert and
    // keeps it; B's Undo then brings back A's take.
    VoiceDocument other;
    other.Open(Load(base));
    ASSERT_TRUE(document.ReplaceSampleFromFile(3, Take("take.flac", 800)));
    const Bytes mine = Sample(3);
    ASSERT_TRUE(other.RevertSample(3));
    EXPECT_FALSE(document.UndoSampleChange());
    EXPECT_EQ(Sample(3), voice.samples[2]);
    ASSERT_TRUE(other.UndoSampleChange());
    EXPECT_EQ(Sample(3), mine);
}

// A take holding NaN is refused as a file holding NaN is, and nothing is written.
TEST_F(Document, ATakeThatHoldsNoNumbersIsRefused) {
    document.Open(Load(base));
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        AudioFrames take = KeptTake(600);
        take.samples[take.samples.size() / 2] = bad;
        const Result r = document.ReplaceSampleFromFrames(2, take, ConvertOptions());
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind(), Failure::Malformed);
        EXPECT_EQ(LastSaid(), "Sample 002 not replaced: the take: holds samples that are not numbers");
        EXPECT_EQ(Sample(2), voice.samples[1]);
        EXPECT_FALSE(document.CanUndo());
    }
}

// With its voice file beside it, the voice's format is the voice file's, however many
// samples of the folder were replaced by hand in another format; without it, the format
// most samples share.
TEST_F(Document, TheVoiceFilesFormatIsTheVoicesFormat) {
    const Bytes foreign = wav::encode(wav::Format::Pcm16, 44100, 2, wav::tone(44100, 2, 0.5, 340.0, 0.2));
    fixtures::write_file(voice_folder::sample_path(base, 1), foreign);
    fixtures::write_file(voice_folder::sample_path(base, 2), foreign);
    document.Open(Load(base));
    ASSERT_TRUE(document.FixSampleFormats());
    EXPECT_EQ(LastSaid(), "2 samples converted to the voice's format");
    WavFormat voiceFormat, written;
    ASSERT_TRUE(read_wav_format(voice_folder::sample_path(base, 3), voiceFormat));
    for (long n : {1, 2}) {
        ASSERT_TRUE(read_wav_format(voice_folder::sample_path(base, n), written));
        EXPECT_EQ(written, voiceFormat) << n;
    }
    EXPECT_EQ(Sample(3), voice.samples[2]);

    ASSERT_TRUE(document.UndoSampleChange());
    std::filesystem::remove(tmp / "Voice.vpm");
    document.Open(Load(base));
    ASSERT_TRUE(document.FixSampleFormats());
    EXPECT_EQ(LastSaid(), "1 sample converted to the voice's format");
    EXPECT_EQ(Sample(1), foreign);
}

}  // namespace
