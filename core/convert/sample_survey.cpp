#include "convert/sample_survey.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "convert/loudness.h"
#include "convert/read_audio.h"
#include "convert/take_bounds.h"
#include "voice/voice_set.h"
#include "base/translate.h"

namespace {

// Kept measurements are dropped all at once beyond this many files.
constexpr size_t kMaxKept = 8192;

// What tells that a file is the one measured before.
struct FileIdentity {
    dev_t dev;
    ino_t ino;
    off_t size;
    timespec mtime, ctime;
    bool operator==(const FileIdentity& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

struct Kept {
    FileIdentity identity;
    SampleFacts facts;
};

// The level from which a sample counts as at full scale: the largest value its
// format can hold, less half a step. ADPCM decodes to 16 bits; A-law and mu-law
// stop short of full scale.
double clip_level(const WavFormat& f) {
    switch (f.codec) {
        case WavCodec::Pcm:
            if (f.bits >= 8 && f.bits <= 32) {
                const double steps = std::ldexp(1.0, f.bits - 1);
                return (steps - 1.5) / steps;
            }
            break;
        case WavCodec::Float: return 1.0;
        case WavCodec::ALaw: return 32256.0 / 32768 - 0.001;
        case WavCodec::MuLaw: return 32124.0 / 32768 - 0.001;
        default: break;
    }
    return (32768 - 1.5) / 32768;
}

// The highest rate at which a sample's sound is looked for: a file above it is
// resampled as it is read, so that memory follows a minute at this rate at most.
constexpr int kMaxSurveyRate = 48000;

// What is measured of each piece as it is decoded, at the file's own rate and
// channels: loudness, peak, and runs at full scale. A single sample at full scale is
// a normalised peak; two in a row of one channel are a flattened crest.
class PieceMeasures {
public:
    void Add(const float* in, size_t frames, int channels, int rate) {
        if (!m_loudness) {
            m_loudness = std::make_unique<LoudnessMeter>(channels, rate);
            m_last.assign(size_t(channels), 0.0f);
        }
        m_loudness->Add(in, frames);
        const size_t ch = size_t(channels);
        for (size_t f = 0; f < frames; ++f)
            for (size_t c = 0; c < ch; ++c) {
                const float a = in[f * ch + c], b = m_last[c];
                m_peak = std::max(m_peak, a < 0 ? -a : a);
                // Before the first sample, b is 0: never at full scale.
                if ((a >= m_clip && b >= m_clip) || (a <= -m_clip && b <= -m_clip)) m_clipped = true;
                m_last[c] = a;
            }
    }
    void SetClipLevel(double level) { m_clip = float(level); }
    double Lufs() const { return m_loudness ? m_loudness->Lufs() : -std::numeric_limits<double>::infinity(); }
    double Peak() const { return m_peak; }
    bool Clipped() const { return m_clipped; }

private:
    std::unique_ptr<LoudnessMeter> m_loudness;
    std::vector<float> m_last;  // each channel's previous sample
    float m_clip = 1.0f;
    float m_peak = 0;
    bool m_clipped = false;
};

// The quietest a sample of this format can be between its words: its rounding,
// or the dither of an 8-bit file.
double noise_floor(const WavFormat& f) {
    switch (f.codec) {
        case WavCodec::Pcm: return format_floor_dbfs(f.bits);
        case WavCodec::Float: return kNoFloorDbfs;
        case WavCodec::ALaw:
        case WavCodec::MuLaw: return format_floor_dbfs(13);
        default: return format_floor_dbfs(16);
    }
}

double median_of(std::vector<double> values) {
    if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::mutex g_keptMutex;
std::unordered_map<std::string, Kept> g_kept;

SampleFacts measure(const wxString& path, long number) {
    SampleFacts s;
    s.number = number;
    // Read a piece at a time: the sound is looked for in a mono mix at no more than
    // kMaxSurveyRate, the rest is measured on the pieces as they come.
    WavFormat format;
    PieceMeasures pieces;
    if (read_wav_format(path, format)) pieces.SetClipLevel(clip_level(format));
    ReadTarget target;
    target.channels = 1;
    target.maxRate = kMaxSurveyRate;
    target.observe = [&](const float* in, size_t frames, int channels, int rate) {
        pieces.Add(in, frames, channels, rate);
    };
    AudioFrames audio;
    AudioFileInfo info;
    const Result r = read_audio(path, audio, &info, target);
    s.present = info.opened || r.error().sysError() != ENOENT;
    s.hasFormat = info.isWav;
    s.format = info.format;
    s.empty = info.empty;
    if (!s.present) return s;
    if (!info.isWav) {
        // Whatever else it is, a device plays only WAV samples: that is the reason
        // given, whatever the reading said.
        r.discard();
        s.why = from_utf8(tr("not a WAV file"));
        return s;
    }
    if (!r) {
        s.why = from_utf8(r.error().detail());
        return s;
    }
    s.decoded = true;
    s.frames = audio.frames();
    s.seconds = audio.seconds();
    s.empty = s.seconds < kMinTakeSeconds;
    s.loudnessLufs = pieces.Lufs();
    s.peak = from_dbfs(to_dbfs(pieces.Peak()));
    s.clipped = s.peak >= clip_level(s.format) && pieces.Clipped();
    s.sound = find_sound(audio, noise_floor(s.format));
    return s;
}

}  // namespace

SampleFacts inspect_sample(const wxString& path, long number) {
    const std::string key(path.fn_str());
    struct stat st;
    // A file that cannot be looked at is measured afresh (and reported) every time.
    if (::stat(key.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return measure(path, number);
    const FileIdentity identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    {
        std::lock_guard<std::mutex> lock(g_keptMutex);
        const auto it = g_kept.find(key);
        if (it != g_kept.end() && it->second.identity == identity) {
            SampleFacts s = it->second.facts;
            s.number = number;
            return s;
        }
    }
    // Stat before reading: a file changed in between is measured again next time.
    SampleFacts s = measure(path, number);
    std::lock_guard<std::mutex> lock(g_keptMutex);
    if (g_kept.size() >= kMaxKept) g_kept.clear();
    g_kept[key] = Kept{identity, s};
    return s;
}

void forget_sample_measurements() {
    std::lock_guard<std::mutex> lock(g_keptMutex);
    g_kept.clear();
}

std::vector<SampleFacts> survey_samples(const VoiceSet& set) {
    std::vector<SampleFacts> samples;
    samples.reserve(size_t(set.SampleCount()));
    for (long n = 1; n <= set.SampleCount(); ++n) samples.push_back(inspect_sample(set.SamplePath(n), n));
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
    return median_of(std::move(values));
}

SilenceMargins median_margins(const std::vector<SampleFacts>& samples, long except) {
    std::vector<double> leads, tails;
    for (const SampleFacts& s : samples)
        if (s.decoded && s.number != except && !s.sound.empty()) {
            leads.push_back(s.lead());
            tails.push_back(s.tail());
        }
    SilenceMargins m;
    if (leads.empty()) return m;
    m.lead = std::clamp(median_of(std::move(leads)), kTrimMarginSeconds, kMaxMarginSeconds);
    m.tail = std::clamp(median_of(std::move(tails)), kTrimMarginSeconds, kMaxMarginSeconds);
    return m;
}
