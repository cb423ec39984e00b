// Measuring a take: EBU R128 loudness (libebur128) and sample peak; changing its gain.
#pragma once
#include <cstddef>
#include "convert/audio_frames.h"

// Integrated loudness measured as the audio arrives, a piece at a time; the same
// value integrated_loudness() gives for the whole.
class LoudnessMeter {
public:
    LoudnessMeter(int channels, int rate);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;
    // `frames` interleaved frames of the meter's channels.
    void Add(const float* in, size_t frames);
    double Lufs() const;

private:
    void* m_state = nullptr;  // libebur128's state, whose type is anonymous
    int m_rate;
    size_t m_frames = 0;
    bool m_failed = false;
};

// Integrated loudness in LUFS. A take shorter than one 400 ms gating block has no
// integrated value; it gets the ungated loudness of its whole length instead, so
// that short words can be levelled too. -infinity for silence.
double integrated_loudness(const AudioFrames& in);
// The largest sample magnitude in dBFS; -infinity for silence.
double peak_dbfs(const AudioFrames& in);
// Multiplies every sample by the gain of `db` decibels.
void apply_gain(AudioFrames& in, double db);
