// Replacing one sample of a work folder with any audio, converted to the voice's
// own format and loudness, written so that the old file stays whole on failure.
#pragma once
#include <wx/string.h>
#include "convert/audio_frames.h"
#include "convert/convert_take.h"
#include "convert/wav_format.h"
#include "io/result.h"

class VoiceSet;

// What a replace wrote, for the status line: "Sample 042 replaced (1.4 s, -0.3 LU)".
struct ReplaceReport {
    long number = 0;
    WavFormat format;            // the format written
    double seconds = 0;          // length of the new sample
    double loudnessLufs = 0;     // its integrated loudness
    double targetLufs = 0;       // the loudness asked for (the median of the other samples)
    double loudnessDiffLu = 0;   // loudnessLufs - targetLufs; 0 when not levelled
    double peakDbfs = 0;
    bool levelled = false;       // false with --no-loudness, or when no other sample has a loudness
};

// Replaces sample `n` of the voice set `set` with the audio file
// `audioPath` (any file libsndfile reads). The target format is that of the
// voice (voice_format: its voice file's, else the one most of its samples share,
// sample n's own on a tie). Every
// check runs before anything is written; on failure the work folder is left byte
// for byte as it was, and the result names the file and says why. `report` may be null.
Result replace_sample(const VoiceSet& set, long n, const wxString& audioPath, const ConvertOptions& options,
                      ReplaceReport* report);

// The same with audio already in memory (a take from the microphone).
Result replace_sample_from_frames(const VoiceSet& set, long n, const AudioFrames& take,
                                  const ConvertOptions& options, ReplaceReport* report);

// The last step of both, for work on many samples (the check's fix): converts
// `take` to `target` at `targetLufs` (NaN keeps its level) and writes it as sample
// `n`, which the caller has checked. `subject` names the input in errors.
Result replace_sample_as(const VoiceSet& set, long n, const AudioFrames& take, const wxString& subject,
                         const WavFormat& target, double targetLufs, const ConvertOptions& options,
                         ReplaceReport* report);

