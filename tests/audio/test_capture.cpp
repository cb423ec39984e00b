// Recording through SDL's disk driver, which reads the "microphone" from a raw file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "audio/capture.h"
#include "support/capture_input.h"
#include "support/fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

class CaptureTest : public testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        ASSERT_TRUE(driver && std::string(driver) == "disk") << "run the sound tests with SDL_AUDIODRIVER=disk";
        input = dir / "input.raw";
    }
    void TearDown() override {
        unsetenv("SDL_DISKAUDIOFILEIN");
        unsetenv("SDL_DISKAUDIODELAY");
    }
    void Hear(const capture_input::Take& take, bool paced = false) {
        capture_input::write(input, take);
        capture_input::use(input, paced);
    }
    // Polls as the window's timer does until the take is no longer growing.
    static Expected<Capture::State> RunOut(Capture& capture, double timeoutSeconds = 10) {
        const auto end = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
        for (;;) {
            Expected<Capture::State> s = capture.Poll();
            if (!s || *s != Capture::State::Recording || Clock::now() >= end) return s;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // A poll's outcome as a word, or the failure's line.
    static std::string Seen(const Expected<Capture::State>& s) {
        if (!s) return "failed: " + s.message();
        switch (*s) {
            case Capture::State::Idle: return "Idle";
            case Capture::State::Recording: return "Recording";
            case Capture::State::Full: return "Full";
        }
        return "?";
    }

    fixtures::TempDir dir;
    std::string input;
};

TEST_F(CaptureTest, TakeHoldsTheInputSampleForSampleAt48kMonoFloat) {
    const capture_input::Take heard = capture_input::speech(0.3);
    Hear(heard);
    Capture capture;
    const Result started = capture.Start({}, heard.size());
    ASSERT_TRUE(started) << started.message();
    EXPECT_EQ(Seen(RunOut(capture)), "Full");
    capture.Stop();
    EXPECT_EQ(Seen(capture.Poll()), "Idle");
    EXPECT_EQ(capture.Samples(), heard);
    EXPECT_DOUBLE_EQ(capture.Seconds(), double(heard.size()) / 48000);
}

TEST_F(CaptureTest, TakeEndsByItselfAtSixtySeconds) {
    Hear(capture_input::tone(0.5));  // then the driver delivers silence, unpaced
    Capture capture;
    const Result started = capture.Start();
    ASSERT_TRUE(started) << started.message();
    ASSERT_EQ(Seen(RunOut(capture, 30)), "Full");
    capture.Stop();
    EXPECT_EQ(capture.Frames(), size_t(Capture::kMaxSeconds) * 48000);
    // Asking for more than the cap gets the cap.
    const Result again = capture.Start({}, Capture::kMaxFrames * 2);
    ASSERT_TRUE(again) << again.message();
    EXPECT_EQ(capture.MaxFrames(), Capture::kMaxFrames);
}

TEST_F(CaptureTest, LevelsFollowTheInputAndTheClipMarkStaysUntilTheNextTake) {
    capture_input::Take loud = capture_input::tone(0.3, 440, 0.5);
    loud[loud.size() / 2] = 1.0f;  // one clipped sample
    Hear(loud);
    Capture capture;
    const Result started = capture.Start({}, loud.size());
    ASSERT_TRUE(started) << started.message();
    RunOut(capture).discard();  // the take is looked at, whatever ended it
    capture.Stop();
    const Capture::Levels levels = capture.TakeLevels();
    EXPECT_FLOAT_EQ(levels.peak, 1.0f);
    EXPECT_NEAR(levels.rms, 0.5 / std::sqrt(2.0), 0.05);
    EXPECT_TRUE(levels.clipped);
    // The peak is what came since the last look; the clip mark stays for the take.
    EXPECT_EQ(capture.TakeLevels().peak, 0.0f);
    EXPECT_TRUE(capture.TakeLevels().clipped);

    Hear(capture_input::tone(0.3, 440, 0.5));
    const Result next = capture.Start({}, capture_input::frames(0.3));
    ASSERT_TRUE(next) << next.message();
    RunOut(capture).discard();  // the take is looked at, whatever ended it
    capture.Stop();
    const Capture::Levels quieter = capture.TakeLevels();
    EXPECT_NEAR(quieter.peak, 0.5, 0.001);
    EXPECT_FALSE(quieter.clipped);
}

TEST_F(CaptureTest, ChosenDeviceIsTheOneRecorded) {
    // The disk driver takes any device name as the file to read.
    Hear(capture_input::tone(0.1, 440));
    const std::string other = dir / "other.raw";
    capture_input::write(other, capture_input::tone(0.1, 1000));

    const Expected<std::vector<std::string>> names = Capture::ListDevices(true);
    ASSERT_TRUE(names) << names.message();
    ASSERT_FALSE(names->empty());

    Capture capture;
    const Result chosen = capture.Start(other, capture_input::frames(0.1));
    ASSERT_TRUE(chosen) << chosen.message();
    RunOut(capture).discard();  // the take is looked at, whatever ended it
    capture.Stop();
    EXPECT_EQ(capture.Samples(), capture_input::tone(0.1, 1000));
    // A listed device reads the configured input.
    const Result listed = capture.Start(names->front(), capture_input::frames(0.1));
    ASSERT_TRUE(listed) << listed.message();
    RunOut(capture).discard();  // the take is looked at, whatever ended it
    capture.Stop();
    EXPECT_EQ(capture.Samples(), capture_input::tone(0.1, 440));
}

TEST_F(CaptureTest, DeviceThatCannotOpenIsReportedAndTheNextTakeWorks) {
    capture_input::use(dir / "no-such-input.raw", false);
    Capture capture;
    const Result refused = capture.Start();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), Failure::NoDevice);
    EXPECT_NE(refused.message().find("cannot open the recording device"), std::string::npos) << refused.message();
    EXPECT_FALSE(capture.IsRecording());
    EXPECT_EQ(Seen(capture.Poll()), "Idle");
    EXPECT_EQ(capture.Frames(), 0u);

    Hear(capture_input::tone(0.1));
    const Result next = capture.Start({}, capture_input::frames(0.1));
    ASSERT_TRUE(next) << next.message();
    EXPECT_EQ(Seen(RunOut(capture)), "Full");
}

TEST_F(CaptureTest, DeviceThatStopsDeliveringIsReportedLost) {
    // A driver pausing 3 s per buffer delivers nothing for longer than a device may.
    Hear(capture_input::tone(1.0));
    setenv("SDL_DISKAUDIODELAY", "3000", 1);
    Capture capture;
    const Result started = capture.Start();
    ASSERT_TRUE(started) << started.message();
    const auto t0 = Clock::now();
    const Expected<Capture::State> lost = RunOut(capture);
    const double waited = std::chrono::duration<double>(Clock::now() - t0).count();
    ASSERT_FALSE(lost) << Seen(lost);
    EXPECT_EQ(lost.error().kind(), Failure::NoDevice);
    EXPECT_GE(waited, Capture::kSilentDeviceMs / 1000.0 - 0.1);
    EXPECT_NE(lost.message().find("recording device"), std::string::npos) << lost.message();
    capture.Stop();
    EXPECT_FALSE(capture.IsRecording());
}

// The paced driver delivers a buffer at a time, as a real device does. (How long a
// poll takes is a figure of bench_sound.)
TEST_F(CaptureTest, PacedTakeGrowsABufferAtATimeAndStopsGrowingAtHalt) {
    Hear(capture_input::tone(2.0, 440, 0.8), true);
    Capture capture;
    const Result started = capture.Start();
    ASSERT_TRUE(started) << started.message();
    float loudest = 0;
    std::vector<size_t> sizes;
    const auto limit = Clock::now() + std::chrono::seconds(30);  // reached only by a failing test
    while (capture.Seconds() < 0.5 && Clock::now() < limit) {
        EXPECT_EQ(Seen(capture.Poll()), "Recording");
        loudest = std::max(loudest, capture.TakeLevels().peak);
        if (sizes.empty() || sizes.back() != capture.Frames()) sizes.push_back(capture.Frames());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GE(capture.Seconds(), 0.5);
    EXPECT_GE(sizes.size(), 3u) << "the take came in one piece, not as the device delivered it";

    // Halt ends the take at once, while the device goes on delivering until Stop.
    capture.Halt();
    const double seconds = capture.Seconds();
    const size_t buffers = capture.Buffers();
    EXPECT_FALSE(capture.IsRecording());
    EXPECT_EQ(Seen(capture.Poll()), "Idle");
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (capture.Buffers() < buffers + 3 && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GE(capture.Buffers(), buffers + 3) << "the device stopped delivering";
    EXPECT_EQ(capture.Seconds(), seconds);
    capture.Stop();
    EXPECT_EQ(capture.Seconds(), seconds);
    EXPECT_NEAR(loudest, 0.8, 0.01);
}

}  // namespace
