// Trimming takes as rooms give them: a spoken word in digital silence, in white noise
// and in hum, at normal level and 20 dB down, through a replace from a file and from
// a take in memory (the path of a recording). The new sample keeps the word's soft
// onset, the silence the voice's samples have around their sound, and the check
// finds nothing wrong with it afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "convert/check_voice.h"
#include "convert/replace_sample.h"
#include "support/audio_files.h"
#include "support/fixtures.h"
#include "support/takes.h"
#include "support/voice_folder.h"
#include "support/voice_sets.h"
#include "support/wav.h"

using fixtures::TempDir;
using takes::Room;

namespace {

constexpr int kRate = 22050;
// The voice's own samples: 80 ms of silence before their sound, 150 ms after.
constexpr double kVoiceLead = 0.080, kVoiceTail = 0.150;
constexpr double kRoomSeconds = 1.0;

fixtures::Voice voice_with_margins(size_t count) {
    fixtures::Voice v;
    v.sentences = {{0, 1}};
    for (size_t k = 1; k <= count; ++k) {
        wav::Frames pcm(size_t(kVoiceLead * kRate), 0);
        const wav::Frames tone = wav::tone(kRate, 1, 0.4 + 0.05 * double(k), 300.0 + 20.0 * double(k), 0.2);
        pcm.insert(pcm.end(), tone.begin(), tone.end());
        pcm.resize(pcm.size() + size_t(kVoiceTail * kRate), 0);
        v.samples.push_back(wav::encode(wav::Format::Pcm16, kRate, 1, pcm));
    }
    return v;
}

// Where `out` (a stretch of `in` times a gain) begins in `in`: the best match of a
// 20 ms piece from the middle of `out`.
long offset_in(const std::vector<float>& in, const std::vector<float>& out) {
    const size_t piece = size_t(0.020 * kRate), mid = out.size() / 2;
    long best = -1;
    double bestScore = -1;
    for (size_t at = 0; at + piece <= in.size(); ++at) {
        double dot = 0, energy = 1e-20;
        for (size_t i = 0; i < piece; ++i) {
            dot += double(in[at + i]) * out[mid + i];
            energy += double(in[at + i]) * in[at + i];
        }
        const double score = dot / std::sqrt(energy);
        if (score > bestScore) {
            bestScore = score;
            best = long(at) - long(mid);
        }
    }
    return best;
}

double correlation(const std::vector<float>& a, size_t atA, const std::vector<float>& b, size_t atB, size_t n) {
    double ab = 0, aa = 1e-30, bb = 1e-30;
    for (size_t i = 0; i < n; ++i) {
        ab += double(a[atA + i]) * b[atB + i];
        aa += double(a[atA + i]) * a[atA + i];
        bb += double(b[atB + i]) * b[atB + i];
    }
    return ab / std::sqrt(aa * bb);
}

struct TakeCase {
    const char* name;
    Room room;
    double roomDbfs;
    double vowelDbfs;
    // The hiss that opens the word stands above the room: a trim must keep it.
    bool onsetAudible;
};

// The hiss lies 20 dB under the vowel: -32 dBFS at normal level, -52 dBFS 20 dB down.
const TakeCase kCases[] = {
    {"digital silence", Room::Silence, 0, -12, true},
    {"white noise at -60 dBFS", Room::White, -60, -12, true},
    {"white noise at -57 dBFS", Room::White, -57, -12, true},
    {"white noise at -50 dBFS", Room::White, -50, -12, true},
    {"hum at -50 dBFS", Room::Hum, -50, -12, true},
    {"20 dB down in digital silence", Room::Silence, 0, -32, true},
    {"20 dB down in white noise at -60 dBFS", Room::White, -60, -32, true},
    {"20 dB down in white noise at -57 dBFS", Room::White, -57, -32, false},
    {"20 dB down in hum at -50 dBFS", Room::Hum, -50, -32, false},
};

}  // namespace

TEST(TakeTrim, KeepsTheOnsetAndTheVoicesOwnSilenceWhateverTheRoom) {
    for (const bool fromFile : {true, false}) {
        for (const TakeCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (fromFile ? ", replace from a file" : ", a take in memory"));
            TempDir dir;
            const std::string base = voice_folder::make(dir, voice_with_margins(5));
            const std::vector<float> word = takes::word(kRate, c.vowelDbfs);
            const std::vector<float> in = takes::take(kRate, word, c.room, c.roomDbfs, kRoomSeconds, kRoomSeconds);
            ReplaceReport report;
            Result r;
            if (fromFile) {
                const std::string path = dir / "take.wav";
                ASSERT_TRUE(audio_files::write(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, kRate, 1, in));
                r = replace_sample(voice_sets::at(base), 3, path, ConvertOptions(), &report);
            } else {
                AudioFrames take;
                take.samples = in;
                take.rate = kRate;
                take.channels = 1;
                r = replace_sample_from_frames(voice_sets::at(base), 3, take, ConvertOptions(), &report);
            }
            ASSERT_TRUE(r.ok()) << r.message();
            audio_files::Decoded d;
            ASSERT_TRUE(audio_files::read(voice_folder::sample_path(base, 3), d));
            ASSERT_EQ(d.rate, kRate);

            const long begin = offset_in(in, d.samples);
            ASSERT_GE(begin, 0);
            const size_t wordAt = size_t(kRoomSeconds * kRate);
            const size_t vowelAt = wordAt + size_t(takes::kFricativeSeconds * kRate);
            const double lead = (double(c.onsetAudible ? wordAt : vowelAt) - double(begin)) / kRate;
            const double tail = (double(begin) + double(d.samples.size()) - double(wordAt + word.size())) / kRate;
            // The silence before the sound is the voice's; the fade's last, quietest
            // milliseconds may count as silence.
            EXPECT_NEAR(lead, kVoiceLead, 0.006);
            EXPECT_GT(tail, kVoiceTail - 0.025);
            EXPECT_LT(tail, kVoiceTail + 0.006);
            if (c.onsetAudible) {
                const size_t first50 = size_t(0.050 * kRate);
                EXPECT_GT(correlation(in, wordAt, d.samples, wordAt - size_t(begin), first50), 0.99)
                    << "the first 50 ms of the sound are the take's";
            }
            const std::vector<SampleCheck> rows = check_voice(voice_sets::at(base));
            EXPECT_TRUE(rows[2].problems.empty()) << problem_text(rows[2].problems.front());
        }
    }
}
