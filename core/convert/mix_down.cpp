/*
 * Changes the channel count of interleaved float frames, averaging strided input channels into
 * each output. mix_down converts a whole take; mix_frames does the same to any buffer, so pieces
 * read one at a time mix just as a whole take does.
 */
#include "convert/mix_down.h"

AudioFrames mix_down(const AudioFrames& in, int channels) {
    if (in.channels == channels || channels < 1 || in.channels < 1) return in;
    AudioFrames out;
    out.rate = in.rate;
    out.channels = channels;
    const size_t frames = in.frames();
    out.samples.resize(frames * size_t(channels));
    mix_frames(in.samples.data(), frames, in.channels, out.samples.data(), channels);
    return out;
}

void mix_frames(const float* from, size_t frames, int inChannels, float* to, int outChannels) {
    const size_t src = size_t(inChannels), dst = size_t(outChannels);
    for (size_t f = 0; f < frames; ++f, from += src, to += dst) {
        for (size_t c = 0; c < dst; ++c) {
            // Output channel c gathers input channels c, c + dst, ...; from mono it is channel 0.
            double sum = 0;
            int n = 0;
            // For example, six inputs to two outputs: output 0 averages 0, 2 and 4, and output 1
            // averages 1, 3 and 5.
            for (size_t s = src == 1 ? 0 : c; s < src; s += dst) {
                sum += from[s];
                ++n;
            }
            // With more outputs than inputs (2 to 4), outputs 2 and 3 gather nothing and copy
            // input 0.
            to[c] = n ? float(sum / n) : from[0];
        }
    }
}
