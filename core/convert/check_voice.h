// Checking a voice's samples: one row per sample with its format, length,
// loudness and peak, and the problems found; and converting the samples whose
// format differs from the voice's.
#pragma once
#include <vector>
#include <wx/string.h>
#include "convert/convert_take.h"
#include "convert/replace_sample.h"
#include "convert/sample_survey.h"
#include "convert/wav_format.h"
#include "io/result.h"

// Silence before or after the sound is reported when it is longer than this and
// longer than the voice's usual (the median of its samples) by kBeyondUsualSeconds:
// a voice whose samples all end in 350 ms of silence has nothing wrong with that.
constexpr double kLongSilenceSeconds = 0.300;
constexpr double kBeyondUsualSeconds = 0.200;
// Loudness further than this from the voice's median is reported.
constexpr double kLoudnessToleranceLu = 3.0;

enum class SampleProblem {
    Missing,
    Empty,
    Unreadable,
    FormatDiffers,
    Clipped,
    OnlySilence,
    LeadingSilence,
    TrailingSilence,
    LoudnessOff,
};

// How a problem reads in the window's check table, in the user's language:
// "missing", "format differs from the voice's", ...
wxString problem_text(SampleProblem problem);
// The same in English, as `tembrix-vpm check` lists it for scripts to read.
wxString problem_name(SampleProblem problem);

struct SampleCheck {
    long number = 0;
    bool hasFormat = false;   // format below is known
    bool measured = false;    // seconds, loudness and peak below are known
    WavFormat format;
    double seconds = 0;
    double loudnessLufs = 0;  // -infinity for silence
    double peakDbfs = 0;      // -infinity for silence
    wxString why;             // for Unreadable: why
    std::vector<SampleProblem> problems;
};

class VoiceSet;

// One row for each of the set's samples.
std::vector<SampleCheck> check_voice(const VoiceSet& set);

// What converting to the voice's format will do, from one survey of the voice: the
// voice's format (when `known`) and the samples whose format is known and differs from
// it (`numbers`, ascending), the ones fix_sample_formats() converts.
struct FormatFix {
    bool known = false;
    WavFormat voice;
    std::vector<SampleFacts> samples;
    std::vector<long> numbers;
};
FormatFix plan_format_fix(const VoiceSet& set);

// Converts every sample whose format differs from the voice's with the chain of a
// replace (each sample its own input). Converts all it can: one that cannot be read
// or written does not stop the others. `done` (may be null) lists what was converted
// and `failed` (may be null) every failure, in sample order; the first failure is
// returned.
Result fix_sample_formats(const VoiceSet& set, const ConvertOptions& options, std::vector<ReplaceReport>* done,
                          std::vector<Error>* failed = nullptr);
// The same, after a survey already made (the samples it names are converted).
Result fix_sample_formats(const VoiceSet& set, const FormatFix& plan, const ConvertOptions& options,
                          std::vector<ReplaceReport>* done, std::vector<Error>* failed);
