// Audio held in memory for conversion: interleaved float samples (full scale is
// 1.0), their rate and channel count.
#pragma once
#include <cstddef>
#include <vector>

struct AudioFrames {
    std::vector<float> samples;  // interleaved, frame after frame
    int rate = 0;                // frames per second
    int channels = 0;

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double seconds() const { return rate > 0 ? double(frames()) / rate : 0.0; }
};

// Level of an amplitude (1.0 = full scale) in dBFS, and back. Zero is -infinity.
double to_dbfs(double amplitude);
double from_dbfs(double dbfs);
