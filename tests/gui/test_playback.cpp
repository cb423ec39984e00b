// Sound from the window, heard through SDL's disk driver: sample buttons play
// asynchronously, list rows synchronously, sentences as one joined sound.
#include <chrono>
#include <wx/textctrl.h>

#include "gui_fixtures.h"
#include "audio/sentence_player.h"
#include "gui/sentence_playback.h"
#include "gui/user_sentence_list.h"
#include "gui/vpm_sentence_list.h"
#include "gui/sample_list.h"
#include "wx_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

class Playback : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        base = gui::MakeSampleSet(tmp, gui::GermanVoice(), "German", {}, 0.15);
        fixtures::write_file(gui::SampleFile(base, 1), gui::WavTone(1.5, 330));
        ASSERT_TRUE(frame->LoadSampleSet(base));
    }
    std::vector<int16_t> Pcm(int n) const { return gui::Decoded(gui::SampleFile(base, n)); }

    std::string base;
};

TEST_F(Playback, SampleButtonPlaysAsynchronouslyAndASecondClickCutsItOff) {
    gui::DiskAudio audio(tmp);
    const std::vector<int16_t> first = Pcm(1);
    const std::vector<int16_t> firstStart(first.begin(), first.begin() + Sound::kRate / 10);
    const std::vector<int16_t> firstEnd(first.end() - Sound::kRate / 10, first.end());

    Click(1);
    EXPECT_TRUE(Sound::IsPlaying());  // the click returned while the sample plays
    EXPECT_NE(frame->GetSound(), nullptr);
    ASSERT_TRUE(audio.Heard(firstStart));

    Click(2);
    ASSERT_TRUE(WaitFor([] { return !Sound::IsPlaying(); }));
    // The queue runs dry before the driver has written its last buffer to the file:
    // the second sample is judged from the stream once it is there.
    EXPECT_TRUE(audio.Heard(Pcm(2)));
    EXPECT_FALSE(audio.Holds(firstEnd));
}

TEST_F(Playback, ClickOnAMissingSampleStopsTheSoundAndPlaysNothing) {
    gui::DiskAudio audio(tmp);
    Click(1);
    ASSERT_TRUE(Sound::IsPlaying());
    std::filesystem::remove(gui::SampleFile(base, 3));
    Click(3);
    EXPECT_FALSE(Sound::IsPlaying());
    EXPECT_EQ(frame->GetSound(), nullptr);
}

TEST_F(Playback, ClosingTheWindowStopsItsSound) {
    gui::DiskAudio audio(tmp);
    Click(1);
    ASSERT_TRUE(Sound::IsPlaying());
    DestroyNow(frame);
    frame = nullptr;
    EXPECT_FALSE(Sound::IsPlaying());
}

TEST_F(Playback, SampleListRowPlaysToItsEndThenAppendsItsNumber) {
    gui::DiskAudio audio(tmp);
    Activate(frame->GetSampleList(), 6);
    EXPECT_FALSE(Sound::IsPlaying());  // played to its end before the handler returned
    EXPECT_TRUE(audio.Heard(Pcm(7)));
    EXPECT_EQ(frame->GetSentenceText()->GetValue(), " 007");

    std::filesystem::remove(gui::SampleFile(base, 8));
    Activate(frame->GetSampleList(), 7);  // nothing to hear, the number all the same
    EXPECT_EQ(frame->GetSentenceText()->GetValue(), " 007 008");
}

// A sentence is heard as its samples back to back, and the call returns only
// when all of them have been played.
TEST_F(Playback, SentencesPlayTheirSamplesJoined) {
    frame->GetSentenceText()->SetValue("2 3 2");
    Click(ID_ADD_SENTENCE);
    const std::vector<int16_t> two = Pcm(2), three = Pcm(3);
    const double seconds = double(2 * two.size() + three.size()) / Sound::kRate;
    {
        gui::DiskAudio audio(tmp);
        const auto start = Clock::now();
        Activate(frame->GetUserSentences(), 0);
        EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), seconds);
        EXPECT_FALSE(Sound::IsPlaying());
        EXPECT_TRUE(audio.Heard(gui::Joined(gui::Joined(two, three), two)));
    }
    {
        // VPM slot 56 says sample 2 twice.
        gui::DiskAudio audio(tmp);
        frame->GetVPMSentences()->PlaySentence(56);
        EXPECT_TRUE(audio.Heard(gui::Joined(two, two)));
    }
}

// A crafted sentence naming a 100 KB sample 15,985 times (ten hours of sound) is
// heard for the sentence cap at most: loading stops there too. The driver runs
// unpaced here; how long the window is held is a figure of bench_sound.
TEST_F(Playback, ASentenceRepeatingASampleIsCutAtTheCap) {
    fixtures::write_file(gui::SampleFile(base, 1), gui::WavTone(100.0 * 1024 / 2 / 22050, 440));
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    {
        gui::DiskAudio audio(tmp);
        ASSERT_NE(frame->GetDocument().Set(), nullptr);
        play_sentence(*frame->GetDocument().Set(), std::vector<long>(15985, 1));
        // Unpaced, the driver writes silence without end while the device stays open:
        // close it, or the file never stops growing under the reader.
        Sound::Shutdown();
        size_t heard = 0;
        for (int16_t v : audio.Output()) heard += v != 0;
        EXPECT_GT(heard, size_t(kMaxSentenceSeconds - 1) * Sound::kRate);
        EXPECT_LT(heard, size_t(kMaxSentenceSeconds + 1) * Sound::kRate);
    }
    unsetenv("SDL_DISKAUDIODELAY");
}

}  // namespace
