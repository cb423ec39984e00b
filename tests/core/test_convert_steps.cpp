// The steps of the conversion chain on their own: walking a WAV's chunks, reading
// its format, the IMA ADPCM encoder, silence trimming, loudness, the limiter and
// mixing down.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>

#include "base/riff_chunks.h"

#include "convert/limiter.h"
#include "convert/loudness.h"
#include "convert/mix_down.h"
#include "convert/read_audio.h"
#include "convert/take_analysis.h"
#include "convert/trim.h"
#include "convert/wav_format.h"
#include "convert/wav_writer.h"
#include "io/byte_source.h"
#include "support/audio_files.h"
#include "support/fixtures.h"
#include "support/wav.h"

namespace {

AudioFrames frames_of(std::vector<float> samples, int rate, int channels) {
    AudioFrames a;
    a.samples = std::move(samples);
    a.rate = rate;
    a.channels = channels;
    return a;
}

WavFormat format_of(const std::vector<uint8_t>& file) {
    WavFormat f;
    const Result r = read_wav_format(MemorySource(file.data(), file.size()), f);
    EXPECT_TRUE(r.ok()) << r.message();
    return f;
}

// Decodes WAV bytes with libsndfile, through a file as a user's player would.
audio_files::Decoded decode(const std::vector<uint8_t>& file) {
    fixtures::TempDir dir;
    fixtures::write_file(dir / "x.wav", file);
    audio_files::Decoded d;
    EXPECT_TRUE(audio_files::read(dir / "x.wav", d));
    return d;
}

// "RIFF" size "WAVE", then each chunk as given: its id, the length its header
// claims and the bytes that follow the header (a pad byte is the caller's).
struct RawChunk {
    std::string id;
    uint32_t claimed;
    size_t bytes;
};
std::vector<uint8_t> riff(const std::vector<RawChunk>& chunks) {
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const RawChunk& c : chunks) {
        b.insert(b.end(), c.id.begin(), c.id.end());
        const size_t at = b.size();
        b.resize(at + 4 + c.bytes, 0x5A);
        fixtures::put32(b, at, c.claimed);
    }
    fixtures::put32(b, 4, uint32_t(b.size() - 8));
    return b;
}

// Reads like memory, but any read reaching past `readable` fails (a disk error).
class FailingSource : public MemorySource {
public:
    FailingSource(const std::vector<uint8_t>& b, uint64_t readable)
        : MemorySource(b.data(), b.size()), m_readable(readable) {}
    bool read_at(uint64_t offset, void* dst, size_t n) const override {
        return offset <= m_readable && n <= m_readable - offset && MemorySource::read_at(offset, dst, n);
    }
private:
    uint64_t m_readable;
};

// `b` with the form size `size` in its RIFF header.
std::vector<uint8_t> sized(std::vector<uint8_t> b, uint32_t size) {
    fixtures::put32(b, 4, size);
    return b;
}

// What a walk found: "id@at:length/claimed" per chunk, "+last" on the one nothing follows.
std::string walk(const ByteSource& src, bool* failed = nullptr) {
    RiffChunks chunks(src);
    std::string seen = chunks.is_wave() ? "" : "not WAVE";
    for (RiffChunk c; chunks.next(c);) {
        seen += (seen.empty() ? "" : " ") + std::string(c.id, 4) + "@" + std::to_string(c.at) + ":" +
                std::to_string(c.length) + "/" + std::to_string(c.claimed) + (c.last ? "+last" : "");
        EXPECT_EQ(c.body, c.at + 8);
    }
    if (failed) *failed = chunks.failed();
    return seen;
}

}  // namespace

// The one walk the sound layer and the conversion share: lengths checked against
// what is there, odd lengths padded, a claim past the end cut and ending the walk.
TEST(RiffChunks, WalksTheChunksThereAndNeverPastTheEnd) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* seen;
    };
    std::vector<uint8_t> avi = riff({{"fmt ", 16, 16}});
    std::copy_n("AVI ", 4, avi.begin() + 8);
    std::vector<uint8_t> cutHeader = riff({});
    cutHeader.resize(11);
    std::vector<uint8_t> trailing = riff({{"fmt ", 16, 16}});
    trailing.resize(trailing.size() + 7, 0);  // less than a chunk header
    const Case cases[] = {
        {"empty", {}, "not WAVE"},
        {"cut inside the RIFF header", cutHeader, "not WAVE"},
        {"another RIFF form", avi, "not WAVE"},
        {"no chunks", riff({}), ""},
        {"odd length, then its pad byte", riff({{"LIST", 3, 4}, {"data", 2, 2}}), "LIST@12:3/3 data@24:2/2+last"},
        {"odd length at the very end, no pad byte", riff({{"fmt ", 16, 16}, {"data", 3, 3}}),
         "fmt @12:16/16 data@36:3/3+last"},
        {"claim past the end is cut and ends the walk", riff({{"data", 0xFFFFFFFFu, 10}, {"fact", 4, 4}}),
         "data@12:22/4294967295+last"},
        {"a chunk header and less", sized(trailing, uint32_t(trailing.size() - 8)), "fmt @12:16/16"},
        {"empty chunks", riff({{"junk", 0, 0}, {"junk", 0, 0}}), "junk@12:0/0 junk@20:0/0+last"},
        {"bytes after the form are no chunks", sized(riff({{"fmt ", 16, 16}, {"data", 4, 4}}), 28),
         "fmt @12:16/16+last"},
        {"a form size of 0 means the file's end", sized(riff({{"fmt ", 16, 16}, {"data", 4, 4}}), 0),
         "fmt @12:16/16 data@36:4/4+last"},
        {"a form size past the file means its end", sized(riff({{"fmt ", 16, 16}, {"data", 4, 4}}), 0xFFFFFFF0u),
         "fmt @12:16/16 data@36:4/4+last"},
        {"a chunk begun inside a form too small is read to the file's end",
         sized(riff({{"fmt ", 16, 16}, {"data", 4, 4}}), 36), "fmt @12:16/16 data@36:4/4+last"},
    };
    for (const Case& c : cases) {
        const MemorySource src(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(walk(src), c.seen) << c.name;
    }

    // A chunk header that cannot be read ends the walk as a failure, not as the end.
    const std::vector<uint8_t> two = riff({{"fmt ", 16, 16}, {"data", 4, 4}});
    bool failed = false;
    EXPECT_EQ(walk(FailingSource(two, 40), &failed), "fmt @12:16/16");
    EXPECT_TRUE(failed);
    EXPECT_EQ(walk(MemorySource(two.data(), two.size()), &failed), "fmt @12:16/16 data@36:4/4+last");
    EXPECT_FALSE(failed);
}

// A header followed by zeros (a sparse file) is millions of empty chunks: the walk
// stops after its cap, and reads the headers a block at a time, not 8 bytes a read.
TEST(RiffChunks, StopsAfterItsCapOfChunksReadingInBlocks) {
    class CountingSource : public MemorySource {
    public:
        using MemorySource::MemorySource;
        bool read_at(uint64_t offset, void* dst, size_t n) const override {
            ++reads;
            return MemorySource::read_at(offset, dst, n);
        }
        mutable int reads = 0;
    };
    std::vector<uint8_t> zeros = riff({{"fmt ", 16, 16}});
    zeros.resize(zeros.size() + 8 * size_t(RiffChunks::kMaxChunks) * 2, 0);
    fixtures::put32(zeros, 4, 0);  // as a streaming writer leaves it
    const CountingSource src(zeros.data(), zeros.size());
    RiffChunks chunks(src);
    int seen = 0;
    for (RiffChunk c; chunks.next(c);) ++seen;
    EXPECT_EQ(seen, RiffChunks::kMaxChunks);
    EXPECT_TRUE(chunks.too_many());
    EXPECT_FALSE(chunks.failed());
    EXPECT_LT(src.reads, 10);

    // The format reader takes the first "fmt " and the first "fact", and stops at the data.
    std::vector<uint8_t> twoFacts = riff({{"fmt ", 16, 16}, {"fact", 4, 4}, {"fact", 4, 4}, {"data", 4, 4}, {"fact", 4, 4}});
    fixtures::put32(twoFacts, 12 + 24 + 8, 7);
    fixtures::put32(twoFacts, 12 + 24 + 12 + 8, 9);
    fixtures::put32(twoFacts, 12 + 24 + 36 + 8, 11);
    fixtures::put16(twoFacts, 20, 1);   // PCM
    fixtures::put16(twoFacts, 22, 1);   // mono
    fixtures::put32(twoFacts, 24, 8000);
    fixtures::put16(twoFacts, 32, 2);   // block
    fixtures::put16(twoFacts, 34, 16);  // bits
    WavLayout layout;
    ASSERT_TRUE(read_wav_layout(MemorySource(twoFacts.data(), twoFacts.size()), layout).ok());
    EXPECT_EQ(layout.factFrames, 7u);
    EXPECT_EQ(layout.dataSize, 4u);
}

TEST(WavFormatReading, NamesEveryCodecAVoiceOrARecordingUses) {
    struct Case {
        wav::Format in;
        int rate, channels, blockAlign;
        WavCodec codec;
        int bits, align;
        const char* text;
    } cases[] = {
        {wav::Format::Pcm16, 22050, 1, 0, WavCodec::Pcm, 16, 2, "PCM 16-bit 22050 Hz mono"},
        {wav::Format::Pcm8, 11025, 2, 0, WavCodec::Pcm, 8, 2, "PCM 8-bit 11025 Hz stereo"},
        {wav::Format::ImaAdpcm, 22050, 1, 512, WavCodec::ImaAdpcm, 4, 512, "IMA ADPCM 22050 Hz mono (512-byte blocks)"},
        {wav::Format::ImaAdpcm, 22050, 1, 256, WavCodec::ImaAdpcm, 4, 256, "IMA ADPCM 22050 Hz mono (256-byte blocks)"},
        {wav::Format::MsAdpcm, 8000, 1, 256, WavCodec::MsAdpcm, 4, 256, "MS ADPCM 8000 Hz mono (256-byte blocks)"},
        {wav::Format::ALaw, 8000, 1, 0, WavCodec::ALaw, 8, 1, "A-law 8000 Hz mono"},
        {wav::Format::MuLaw, 8000, 1, 0, WavCodec::MuLaw, 8, 1, "mu-law 8000 Hz mono"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        wav::Options opt;
        opt.blockAlign = c.blockAlign;
        const WavFormat f = format_of(wav::encode(c.in, c.rate, c.channels, wav::tone(c.rate, c.channels, 0.1), opt));
        EXPECT_EQ(f.codec, c.codec);
        EXPECT_EQ(f.rate, c.rate);
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.bits, c.bits);
        EXPECT_EQ(f.blockAlign, c.align);
        EXPECT_EQ(format_text(f), c.text);
    }
}

TEST(WavFormatReading, TakesTheSubFormatOfAnExtensibleHeader) {
    fixtures::TempDir dir;
    ASSERT_TRUE(audio_files::write(dir / "x.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 96000, 2,
                                   audio_files::tone(96000, 2, 0.05)));
    WavFormat f;
    ASSERT_TRUE(read_wav_format(wxString(dir / "x.wav"), f).ok());
    EXPECT_EQ(format_text(f), "PCM 24-bit 96000 Hz stereo");
}

TEST(WavFormatReading, RefusesWhatIsNoWavOrStatesNonsense) {
    const std::vector<uint8_t> good = wav::encode(wav::Format::Pcm16, 22050, 1, wav::tone(22050, 1, 0.01));
    const size_t fmtBody = 20;  // "RIFF" size "WAVE" "fmt " size
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a WAV file"});
    std::vector<uint8_t> flac = good;
    std::copy_n("fLaC", 4, flac.begin());
    cases.push_back({"other container", flac, "not a WAV file"});
    cases.push_back({"cut inside fmt", std::vector<uint8_t>(good.begin(), good.begin() + long(fmtBody) + 6),
                     "cut short"});
    std::vector<uint8_t> noChannels = good;
    noChannels[fmtBody + 2] = 0;
    cases.push_back({"no channels", noChannels, "no channels"});
    std::vector<uint8_t> zeroRate = good;
    std::fill_n(zeroRate.begin() + long(fmtBody) + 4, 4, 0);
    cases.push_back({"rate 0", zeroRate, "sample rate of 0"});
    std::vector<uint8_t> hugeChunk = good;
    fixtures::put32(hugeChunk, 16, 0xFFFFFFF0u);  // the fmt chunk claims nearly 4 GiB
    cases.push_back({"huge fmt length", hugeChunk, "cut short"});
    std::vector<uint8_t> renamed = good;
    std::copy_n("junk", 4, renamed.begin() + 12);
    cases.push_back({"no fmt chunk", renamed, "no \"fmt \" chunk"});
    for (const Case& c : cases) {
        WavFormat f;
        const Result r = read_wav_format(MemorySource(c.bytes.data(), c.bytes.size()), f);
        EXPECT_EQ(r.error().kind(), Failure::Malformed) << c.name;
        EXPECT_NE(r.message().find(c.says), wxString::npos) << c.name << ": " << r.message();
    }
}

TEST(ImaAdpcmEncoder, KeepsTheBlockSizeAskedAndDecodesCloseToTheInput) {
    // Frames per block: the header's 4 bytes a channel hold the first, each further byte two.
    struct Case {
        int channels, blockAlign, rate, samplesPerBlock;
    } cases[] = {{1, 512, 22050, 1017}, {1, 256, 22050, 505}, {1, 36, 8000, 65}, {2, 1024, 44100, 1017},
                 {2, 16, 8000, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.channels << " ch, " << c.blockAlign << "-byte blocks");
        // 0.3 s: several blocks, the last one partly filled.
        const AudioFrames in = frames_of(audio_files::tone(c.rate, c.channels, 0.3, 440, 0.5), c.rate, c.channels);
        WavFormat target;
        target.codec = WavCodec::ImaAdpcm;
        target.tag = 0x11;
        target.rate = c.rate;
        target.channels = c.channels;
        target.bits = 4;
        target.blockAlign = c.blockAlign;
        std::vector<uint8_t> file;
        ASSERT_TRUE(encode_wav(in, target, false, file).ok());
        const WavFormat f = format_of(file);
        EXPECT_EQ(f, target);
        EXPECT_EQ(f.samplesPerBlock, c.samplesPerBlock);
        const size_t data = wav::data_offset(file);
        const uint32_t dataSize = fixtures::get32(file, data - 4);
        EXPECT_EQ(dataSize % uint32_t(c.blockAlign), 0u) << "whole blocks only";

        const audio_files::Decoded d = decode(file);
        ASSERT_EQ(d.channels, c.channels);
        ASSERT_GE(d.frames(), in.frames());
        double error = 0, signal = 0;
        for (size_t i = 0; i < in.samples.size(); ++i) {
            error += std::pow(double(d.samples[i]) - in.samples[i], 2);
            signal += std::pow(double(in.samples[i]), 2);
        }
        EXPECT_GT(10 * std::log10(signal / error), 20.0) << "signal to noise in dB";
    }
}

TEST(PcmWriter, EightBitDitherIsTriangularAndTheSameOnEveryRun) {
    WavFormat target;
    target.codec = WavCodec::Pcm;
    target.tag = 1;
    target.rate = 22050;
    target.channels = 1;
    target.bits = 8;
    target.blockAlign = 1;
    // A level between two 8-bit steps: without dither every sample rounds the same way.
    const AudioFrames in = frames_of(std::vector<float>(20000, 0.3f / 128), 22050, 1);
    std::vector<uint8_t> plain, dithered, again;
    ASSERT_TRUE(encode_wav(in, target, false, plain).ok());
    ASSERT_TRUE(encode_wav(in, target, true, dithered).ok());
    ASSERT_TRUE(encode_wav(in, target, true, again).ok());
    EXPECT_EQ(dithered, again);
    const size_t data = wav::data_offset(plain);
    std::map<int, int> counts;
    double mean = 0;
    for (size_t i = data; i < data + in.frames(); ++i) {
        EXPECT_EQ(plain[i], plain[data]);
        counts[int(dithered[i]) - 128]++;
        mean += int(dithered[i]) - 128;
    }
    mean /= double(in.frames());
    // The mean keeps the level between the steps; triangular noise of one step either way
    // reaches the steps around it: -1 seldom (2 %), 1 often (32 %), 0 most (66 %).
    EXPECT_NEAR(mean, 0.3, 0.03);
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_NEAR(counts[1] / double(in.frames()), 0.32, 0.02);
    EXPECT_NEAR(counts[-1] / double(in.frames()), 0.02, 0.01);
}

TEST(SilenceTrim, KeepsThirtyMillisecondsAroundTheSound) {
    const int rate = 48000;
    AudioFrames take = frames_of(audio_files::tone(rate, 1, 0.5, 1000, 0.5, 0.4, 0.6), rate, 1);
    // Hiss at -50 dBFS is still silence.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> hiss(-0.003f, 0.003f);
    for (float& v : take.samples) v += hiss(rng);
    const TakeAnalysis a = analyse_take(take);
    ASSERT_FALSE(a.sound.empty());
    EXPECT_NEAR(double(a.sound.first) / rate, 0.4, 0.002);
    EXPECT_NEAR(double(a.sound.end) / rate, 0.9, 0.002);
    EXPECT_EQ(a.sound.first - a.kept.first, size_t(0.030 * rate));
    EXPECT_EQ(a.kept.end - a.sound.end, size_t(0.030 * rate));
    EXPECT_NEAR(a.peakDbfs, to_dbfs(0.5), 0.1);
    EXPECT_NEAR(a.loudnessLufs, -3.01 + to_dbfs(0.5), 0.5);

    // Sound right at the edges: the margin stops at the take's ends.
    const AudioFrames edge = frames_of(audio_files::tone(rate, 1, 0.2, 440, 0.5), rate, 1);
    const SoundSpan kept = trim_span(edge, find_sound(edge));
    EXPECT_EQ(kept.first, 0u);
    EXPECT_EQ(kept.end, edge.frames());

    const AudioFrames quiet = frames_of(std::vector<float>(rate, 0.005f), rate, 1);
    EXPECT_TRUE(analyse_take(quiet).sound.empty());
    EXPECT_TRUE(std::isinf(analyse_take(quiet).loudnessLufs));
}

TEST(Loudness, MeasuresLongAndShortTakesAlike) {
    // A full-scale sine at 1 kHz reads -3.01 LUFS; each halving of the amplitude 6.02 LU less.
    for (double seconds : {2.0, 0.25}) {
        for (double amplitude : {1.0, 0.1}) {
            const AudioFrames t = frames_of(audio_files::tone(44100, 1, seconds, 1000, amplitude), 44100, 1);
            EXPECT_NEAR(integrated_loudness(t), -3.01 + to_dbfs(amplitude), 0.3) << seconds << " s at " << amplitude;
        }
    }
    EXPECT_TRUE(std::isinf(integrated_loudness(frames_of(std::vector<float>(44100, 0.0f), 44100, 1))));
    EXPECT_TRUE(std::isinf(integrated_loudness(AudioFrames())));
}

TEST(Limiter, HoldsEveryPeakUnderTheCeilingAndLeavesQuietAudioAlone) {
    const int rate = 22050;
    std::mt19937 rng(7);
    std::normal_distribution<float> noise(0.0f, 0.4f);
    AudioFrames loud = frames_of(std::vector<float>(size_t(rate)), rate, 1);
    for (float& v : loud.samples) v = noise(rng);
    loud.samples[0] = 3.0f;  // a peak on the very first frame
    loud.samples.back() = -3.0f;
    const double before = integrated_loudness(loud);
    EXPECT_TRUE(limit_peaks(loud, -1.0));
    EXPECT_LE(peak_dbfs(loud), -1.0);
    EXPECT_LT(before - integrated_loudness(loud), 6.0) << "only the peaks are taken down";

    AudioFrames quiet = frames_of(audio_files::tone(rate, 2, 0.5, 440, 0.8), rate, 2);
    const std::vector<float> copy = quiet.samples;
    EXPECT_FALSE(limit_peaks(quiet, -1.0));
    EXPECT_EQ(quiet.samples, copy);
}

TEST(MixDown, AveragesChannelsIntoMonoAndCopiesMonoOut) {
    const AudioFrames stereo = frames_of({1.0f, 0.0f, 0.5f, -0.5f}, 8000, 2);
    EXPECT_EQ(mix_down(stereo, 1).samples, (std::vector<float>{0.5f, 0.0f}));
    EXPECT_EQ(mix_down(frames_of({0.25f}, 8000, 1), 2).samples, (std::vector<float>{0.25f, 0.25f}));
    const AudioFrames six = frames_of({1, 2, 3, 4, 5, 6}, 8000, 6);
    EXPECT_EQ(mix_down(six, 2).samples, (std::vector<float>{3, 4}));  // (1+3+5)/3, (2+4+6)/3
}

TEST(ImaAdpcmReading, StopsAtTheFactCountAndDecodesACutShortLastBlockAsFarAsItGoes) {
    // The tests' encoder ends with a block holding only the groups it needs, as some
    // voices do; libsndfile would decode the rest of that block as noise.
    const int rate = 22050;
    const wav::Frames tone = wav::tone(rate, 1, 0.301, 440, 0.2);  // 6637 frames: 6 whole blocks and 535 more
    for (bool fact : {true, false}) {
        SCOPED_TRACE(fact ? "with fact" : "without fact");
        wav::Options opt;
        opt.blockAlign = 512;
        opt.fact = fact;
        fixtures::TempDir dir;
        fixtures::write_file(dir / "x.wav", wav::encode(wav::Format::ImaAdpcm, rate, 1, tone, opt));
        AudioFrames a;
        ASSERT_TRUE(read_audio(dir / "x.wav", a).ok());
        // Without a count the last block gives its whole groups: 1 + 8 * ceil(534 / 8).
        EXPECT_EQ(a.frames(), fact ? tone.size() : size_t(6 * 1017 + 1 + 8 * 67));
        EXPECT_NEAR(peak_dbfs(a), to_dbfs(0.2), 0.3);
    }
}
