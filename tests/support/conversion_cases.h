// The conversion table's cases: input files of every kind a user brings (a tone
// with silence around it) and the voice formats they are converted to. Shared by
// the table decoded with libsndfile (core) and with the sound layer (audio).
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "support/audio_files.h"
#include "support/fixtures.h"
#include "support/wav.h"

namespace conversion_cases {

struct Input {
    const char* name;
    const char* file;
    int format;  // libsndfile's
    int rate;
    int channels;
    float overs = 0;  // gain of a few crests, to take them past full scale
};

inline const Input kInputs[] = {
    {"WAV PCM16 stereo 44.1 kHz", "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2},
    {"WAV float 48 kHz, past full scale", "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 1, 16.0f},
    {"WAV PCM24 stereo 96 kHz", "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 96000, 2},
    {"FLAC stereo 44.1 kHz", "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2},
    {"Ogg Vorbis stereo 44.1 kHz", "in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2},
    {"Opus mono 48 kHz", "in.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 1},
    {"MP3 stereo 44.1 kHz", "in.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2},
    {"WAV IMA ADPCM mono 8 kHz", "in.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 8000, 1},
    {"AIFF PCM16 mono 22.05 kHz", "in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 22050, 1},
};

struct Target {
    const char* name;
    wav::Format format;
    const char* text;
};

inline const Target kTargets[] = {
    {"PCM16", wav::Format::Pcm16, "PCM 16-bit 22050 Hz mono"},
    {"PCM8", wav::Format::Pcm8, "PCM 8-bit 22050 Hz mono"},
    {"IMA ADPCM", wav::Format::ImaAdpcm, "IMA ADPCM 22050 Hz mono (512-byte blocks)"},
};

constexpr double kToneSeconds = 1.0, kLead = 0.3, kTail = 0.4, kToneHz = 440.0;
// What a trim keeps of the tone: the sound and 30 ms each side.
constexpr double kTrimmedSeconds = kToneSeconds + 2 * 0.030;

// The input file: silence, a 440 Hz tone at half scale, silence.
inline std::string write_input(const fixtures::TempDir& dir, const Input& in) {
    std::vector<float> samples = audio_files::tone(in.rate, in.channels, kToneSeconds, kToneHz, 0.5, kLead, kTail);
    if (in.overs > 0) {
        // Every 200th crest raised past full scale: the levelled sample would clip without the limiter.
        const size_t lead = size_t(kLead * in.rate), tone = size_t(kToneSeconds * in.rate);
        const double period = in.rate / kToneHz;
        for (size_t f = lead; f < lead + tone; ++f) {
            const double phase = std::fmod(double(f - lead), 200 * period);
            if (phase < period / 2)
                for (int c = 0; c < in.channels; ++c) samples[f * size_t(in.channels) + size_t(c)] *= in.overs;
        }
    }
    const std::string path = dir / in.file;
    if (!audio_files::write(path, in.format, in.rate, in.channels, samples))
        throw fixtures::SetupFailed(std::string("cannot write the input ") + in.name);
    return path;
}

}  // namespace conversion_cases
