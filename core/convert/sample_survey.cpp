#include "convert/sample_survey.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "convert/loudness.h"
#include "convert/read_audio.h"
#include "voice/names.h"

SampleFacts inspect_sample(const wxString& path, long number) {
    SampleFacts s;
    s.number = number;
    struct stat st;
    s.present = ::stat(path.fn_str(), &st) == 0;
    if (!s.present) return s;
    Result r = read_wav_format(path, s.format);
    s.hasFormat = r.ok();
    AudioFrames audio;
    if (r) r = read_audio(path, audio);
    if (!r) {
        s.why = r.detail();
        return s;
    }
    s.decoded = true;
    s.frames = audio.frames();
    s.seconds = audio.seconds();
    s.loudnessLufs = integrated_loudness(audio);
    for (float v : audio.samples) s.peak = std::max(s.peak, double(std::fabs(v)));
    s.sound = find_sound(audio);
    return s;
}

std::vector<SampleFacts> survey_samples(const wxString& sampleBase, long count) {
    std::vector<SampleFacts> samples;
    samples.reserve(size_t(std::max(0L, count)));
    for (long n = 1; n <= count; ++n) samples.push_back(inspect_sample(sample_file_path(sampleBase, n), n));
    return samples;
}

bool shared_format(const std::vector<SampleFacts>& samples, long prefer, WavFormat& out) {
    std::map<WavFormat, long> counts;
    for (const SampleFacts& s : samples)
        if (s.hasFormat) ++counts[s.format];
    if (counts.empty()) return false;
    long best = 0;
    for (const auto& [format, n] : counts) best = std::max(best, n);
    // Among the tied formats: sample `prefer`'s, else the first one met in sample order.
    const SampleFacts* chosen = nullptr;
    for (const SampleFacts& s : samples) {
        if (!s.hasFormat || counts[s.format] != best) continue;
        if (s.number == prefer) {
            chosen = &s;
            break;
        }
        if (!chosen) chosen = &s;
    }
    out = chosen->format;
    return true;
}

double median_loudness(const std::vector<SampleFacts>& samples, long except) {
    std::vector<double> values;
    for (const SampleFacts& s : samples)
        if (s.decoded && s.number != except && std::isfinite(s.loudnessLufs)) values.push_back(s.loudnessLufs);
    if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}
