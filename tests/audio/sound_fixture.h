// Every sound test: SDL's disk driver writes the output stream to a file of a
// temporary folder; the audio system is shut down after each test, so the next one
// starts it afresh with its own output file.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "audio/sound.h"
#include "support/fixtures.h"

class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        ASSERT_TRUE(driver && std::string(driver) == "disk") << "run the sound tests with SDL_AUDIODRIVER=disk";
        m_output = m_dir / "output.raw";
        SetOutput(m_output);
    }
    void TearDown() override { Sound::Shutdown(); }

    // Takes effect when the next play opens the device.
    static void SetOutput(const std::string& path) { setenv("SDL_DISKAUDIOFILE", path.c_str(), 1); }

    fixtures::TempDir m_dir;
    std::string m_output;
};

using Clock = std::chrono::steady_clock;
inline double SecondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}
