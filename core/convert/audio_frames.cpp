/*
 * Converts amplitudes to dBFS and back; zero, negative or NaN gives -infinity.
 */
#include "convert/audio_frames.h"

#include <cmath>
#include <limits>

double to_dbfs(double amplitude) {
    if (!(amplitude > 0)) return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(amplitude);
}

double from_dbfs(double dbfs) { return std::pow(10.0, dbfs / 20.0); }
