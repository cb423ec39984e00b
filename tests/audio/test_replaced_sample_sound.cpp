// The conversion table decoded by the program's own sound layer: every input kind
// replaced into every voice format plays at its length and pitch, without clipping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound.h"
#include "convert/loudness.h"
#include "convert/replace_sample.h"
#include "support/audio_files.h"
#include "support/conversion_cases.h"
#include "support/fixtures.h"
#include "support/voice_folder.h"
#include "support/voice_sets.h"

using namespace conversion_cases;

TEST(ReplacedSampleSound, EveryInputPlaysAtItsLengthAndPitchInEveryVoiceFormat) {
    for (const Target& target : kTargets) {
        fixtures::TempDir dir;
        const std::string base = voice_folder::make(dir, voice_folder::tone_voice(5, target.format, 22050, 1.0, 0.1));
        for (const Input& in : kInputs) {
            SCOPED_TRACE(std::string(in.name) + " -> " + target.name);
            ReplaceReport report;
            const Result r = replace_sample(voice_sets::at(base), 2, write_input(dir, in), ConvertOptions(), &report);
            ASSERT_TRUE(r.ok()) << r.message();

            Sound sound;
            const Result soundLoaded = sound.Create(voice_folder::sample_path(base, 2));
            ASSERT_TRUE(soundLoaded) << soundLoaded.message();
            // The sound layer stops at the exact frame count, block padding or not.
            EXPECT_NEAR(sound.Duration(), report.seconds, 0.001);
            AudioFrames played;
            played.rate = Sound::kRate;
            played.channels = 1;
            for (int16_t v : sound.Samples()) played.samples.push_back(float(v) / 32768.0f);
            EXPECT_NEAR(audio_files::frequency(played.samples, played.rate), kToneHz, 1.0);
            EXPECT_NEAR(integrated_loudness(played), report.targetLufs, 0.5);
            EXPECT_LT(audio_files::peak(played.samples), 0.95f);
        }
    }
}
