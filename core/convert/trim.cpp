#include "convert/trim.h"

#include <algorithm>
#include <cmath>

namespace {

bool loud_frame(const AudioFrames& in, size_t f, float threshold) {
    const size_t ch = size_t(in.channels);
    for (size_t c = 0; c < ch; ++c)
        if (std::fabs(in.samples[f * ch + c]) > threshold) return true;
    return false;
}

}  // namespace

SoundSpan find_sound(const AudioFrames& in) {
    const float threshold = float(from_dbfs(kSilenceDbfs));
    const size_t frames = in.frames();
    SoundSpan span;
    size_t f = 0;
    while (f < frames && !loud_frame(in, f, threshold)) ++f;
    if (f == frames) return span;
    span.first = f;
    size_t last = frames - 1;
    while (last > f && !loud_frame(in, last, threshold)) --last;
    span.end = last + 1;
    return span;
}

SoundSpan trim_span(const AudioFrames& in, const SoundSpan& sound) {
    if (sound.empty()) return sound;
    const size_t margin = size_t(std::lround(kTrimMarginSeconds * in.rate));
    SoundSpan kept;
    kept.first = sound.first > margin ? sound.first - margin : 0;
    kept.end = std::min(in.frames(), sound.end + margin);
    return kept;
}

AudioFrames cut(const AudioFrames& in, const SoundSpan& span) {
    AudioFrames out;
    out.rate = in.rate;
    out.channels = in.channels;
    const size_t end = std::min(span.end, in.frames());
    if (span.first < end)
        out.samples.assign(in.samples.begin() + long(span.first * size_t(in.channels)),
                           in.samples.begin() + long(end * size_t(in.channels)));
    return out;
}
