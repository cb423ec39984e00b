// What the conversion and the check need to know of a voice's sample files: each
// one's format, length, loudness, peak and where its sound lies; the format most
// of them share, and their median loudness.
#pragma once
#include <vector>
#include <wx/string.h>
#include "convert/trim.h"
#include "convert/wav_format.h"

struct SampleFacts {
    long number = 0;          // 1-based
    bool present = false;     // the file is there
    bool hasFormat = false;   // its "fmt " chunk was read
    bool decoded = false;     // its audio was read (then the values below are set)
    wxString why;             // why it could not be read, when present but not decoded
    WavFormat format;
    size_t frames = 0;
    double seconds = 0;
    double loudnessLufs = 0;  // -infinity for silence
    double peak = 0;          // largest magnitude, 1.0 = full scale
    bool clipped = false;     // two samples in a row of one channel at the format's full scale
    SoundSpan sound;          // where its sound lies (judged against its format's own floor)

    double lead() const { return frames && seconds > 0 ? double(sound.first) * seconds / double(frames) : 0; }
    double tail() const { return frames && seconds > 0 ? double(frames - sound.end) * seconds / double(frames) : 0; }
};

// Reads and measures sample file `path`. What was measured is kept for the run of
// the program and reused while the file stays the same (same inode, size and
// modification and change times): a replace measures the voice's other samples,
// and they seldom change between two replaces.
SampleFacts inspect_sample(const wxString& path, long number);
// Forgets every kept measurement (for timing the first survey of a voice).
void forget_sample_measurements();

class VoiceSet;

// Sample files 1..SampleCount of the set.
std::vector<SampleFacts> survey_samples(const VoiceSet& set);

// The format most samples share; on a tie the format of sample `prefer` (when it
// is among the tied), else that of the lowest-numbered tied sample. False when no
// sample has a readable format.
bool shared_format(const std::vector<SampleFacts>& samples, long prefer, WavFormat& out);

// The median integrated loudness of the samples that have one, leaving out sample
// `except` (0 leaves out none); NaN when none has.
double median_loudness(const std::vector<SampleFacts>& samples, long except);

// The median silence before and after the sound of the samples that have sound,
// leaving out sample `except`: what a new sample keeps, so that it keeps the rhythm
// of the sentences it joins. kTrimMarginSeconds each when no sample has sound.
SilenceMargins median_margins(const std::vector<SampleFacts>& samples, long except);
