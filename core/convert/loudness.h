// Measuring a take: EBU R128 loudness (libebur128) and sample peak; changing its gain.
#pragma once
#include "convert/audio_frames.h"

// Integrated loudness in LUFS. A take shorter than one 400 ms gating block has no
// integrated value; it gets the ungated loudness of its whole length instead, so
// that short words can be levelled too. -infinity for silence.
double integrated_loudness(const AudioFrames& in);
// The largest sample magnitude in dBFS; -infinity for silence.
double peak_dbfs(const AudioFrames& in);
// Multiplies every sample by the gain of `db` decibels.
void apply_gain(AudioFrames& in, double db);
