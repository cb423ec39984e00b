// A take from the microphone (SDL's disk driver reading a file) becomes a sample of
// the voice through the replace chain.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "audio/capture.h"
#include "convert/loudness.h"
#include "convert/replace_sample.h"
#include "convert/trim.h"
#include "convert/wav_format.h"
#include "support/audio_files.h"
#include "support/capture_input.h"
#include "support/fixtures.h"
#include "support/voice_folder.h"
#include "support/voice_sets.h"

namespace {

// Wraps mono samples as one-channel frames at `rate`, the shape that the loudness, trim and
// replace functions take.
AudioFrames frames_of(std::vector<float> mono, int rate) {
    AudioFrames a;
    a.samples = std::move(mono);
    a.rate = rate;
    a.channels = 1;
    return a;
}

// Records what the "microphone" hears, unpaced, to its end.
AudioFrames record(const fixtures::TempDir& dir, const capture_input::Take& heard) {
    // The disk driver reads the "microphone" from this file. Unpaced, it delivers as fast as it is
    // read, so the take fills quickly.
    capture_input::write(dir / "input.raw", heard);
    capture_input::use(dir / "input.raw", false);
    Capture capture;
    // Asking for exactly the input's length ends the take at Full, before the silence the driver
    // delivers after the file's end.
    const Result started = capture.Start({}, heard.size());
    EXPECT_TRUE(started) << started.message();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls until the state leaves Recording or ten seconds pass. A failed poll is not reported
    // here; it shows later as a take that differs from the input.
    for (Expected<Capture::State> s = capture.Poll();
         s && *s == Capture::State::Recording && std::chrono::steady_clock::now() < end; s = capture.Poll())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    capture.Stop();
    // The take comes back at Capture::kRate. The voice's format is reached later by
    // replace_sample_from_frames, as the format check below confirms.
    return frames_of(capture.Samples(), Capture::kRate);
}

struct Heard {
    const char* name;
    capture_input::Take take;
};

struct Voice {
    const char* name;
    wav::Format format;
};

TEST(RecordTake, BecomesTheSampleInTheVoicesFormatTrimmedAndAtItsLoudness) {
    const Heard inputs[] = {
        {"tone", capture_input::joined({capture_input::silence(0.5), capture_input::tone(1.0, 440, 0.5),
                                        capture_input::silence(0.5)})},
        {"speech", capture_input::speech(0.6)},
    };
    // ADPCM matters for the length check below, since it ends on a whole block padded with
    // silence.
    const Voice voices[] = {{"PCM16", wav::Format::Pcm16}, {"IMA ADPCM", wav::Format::ImaAdpcm}};
    for (const Heard& in : inputs)
        for (const Voice& v : voices) {
            SCOPED_TRACE(std::string(in.name) + " into " + v.name);
            fixtures::TempDir dir;
            // A fresh voice of five tone samples in format v for each case, so replacing sample 3
            // never meets an earlier case's file.
            const std::string base = voice_folder::make(dir, voice_folder::tone_voice(5, v.format));
            WavFormat voiceFormat;
            ASSERT_TRUE(read_wav_format(voice_folder::sample_path(base, 1), voiceFormat));
            // Every other sample is a tone of one level: their median is the loudness of any one.
            audio_files::Decoded first;
            ASSERT_TRUE(audio_files::read(voice_folder::sample_path(base, 1), first));
            // Sample 1 gives the loudness that the replaced sample must come within 0.5 of.
            const double median = integrated_loudness(frames_of(first.samples, first.rate));

            const AudioFrames take = record(dir, in.take);
            // The take must equal the input exactly, so that a failure further down points at the
            // conversion, not at the capture.
            ASSERT_EQ(take.samples, in.take);
            ASSERT_TRUE(replace_sample_from_frames(voice_sets::at(base), 3, take, ConvertOptions(), nullptr));

            const std::string written = voice_folder::sample_path(base, 3);
            WavFormat format;
            ASSERT_TRUE(read_wav_format(written, format));
            EXPECT_EQ(format, voiceFormat);
            audio_files::Decoded decoded;
            ASSERT_TRUE(audio_files::read(written, decoded));
            // The silence around the sound is gone but for the trim's margins.
            const AudioFrames heard = frames_of(in.take, capture_input::kRate);
            // The expected length is worked out from the input itself, through the same find_sound
            // and trim_span steps.
            const SoundSpan kept = trim_span(heard, find_sound(heard));
            // ADPCM ends on a whole block, padded with silence.
            const double keptSeconds = double(kept.end - kept.first) / capture_input::kRate;
            // One block's length in seconds. For example, a block of 1024 samples at 22050 Hz
            // allows about 0.046 s beyond the kept length.
            const double pad = double(voiceFormat.samplesPerBlock) / voiceFormat.rate;
            EXPECT_GT(decoded.seconds(), keptSeconds - 0.005);
            EXPECT_LT(decoded.seconds(), keptSeconds + 0.005 + pad);
            EXPECT_NEAR(integrated_loudness(frames_of(decoded.samples, decoded.rate)), median, 0.5);
            EXPECT_LE(audio_files::peak(decoded.samples), 1.0f);
        }
}

TEST(RecordTake, OnlySilenceIsRefusedAndWritesNothing) {
    fixtures::TempDir dir;
    const std::string base = voice_folder::make(dir, voice_folder::tone_voice(3, wav::Format::Pcm16));
    // A snapshot of the whole Voice folder, so any file the refused replace writes or changes
    // makes the final comparison fail.
    const auto before = voice_folder::snapshot(dir / "Voice");
    const AudioFrames take = record(dir, capture_input::silence(1.0));
    const Result r = replace_sample_from_frames(voice_sets::at(base), 2, take, ConvertOptions(), nullptr);
    EXPECT_FALSE(r);
    EXPECT_NE(message_of(r).Find("only silence"), wxNOT_FOUND) << r.message();
    EXPECT_EQ(voice_folder::snapshot(dir / "Voice"), before);
}

}  // namespace
