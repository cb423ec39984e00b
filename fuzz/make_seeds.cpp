// Writes the seed corpora of the fuzz targets, all made in code:
//   make_fuzz_seeds OUTDIR [BUILTIN_INI]
// OUTDIR/voice         voice files (well-formed, and a few of the malformed kinds)
// OUTDIR/header        header images, matching built-in languages and not
// OUTDIR/config        config.ini texts: language groups, aliases, user sentences
// OUTDIR/sentence_text a two-byte sample count, then a typed sentence
// OUTDIR/wav           WAV files of every kind a voice may hold
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/hostile_files.h"
#include "support/voice_file.h"
#include "support/wav.h"

namespace fs = std::filesystem;
using fixtures::Bytes;

namespace {

constexpr int kSlots = 194;
constexpr int kMinHeaderSize = 20 + 4 * kSlots;  // 796: the sentence table

using fixtures::put16;
using fixtures::put32;

void append(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
void append16(Bytes& b, uint16_t v) { put16(b, b.size(), v); }
void append32(Bytes& b, uint32_t v) { put32(b, b.size(), v); }

bool write(const fs::path& path, const Bytes& data) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    if (!f) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return bool(f);
}

bool write(const fs::path& path, const std::string& text) { return write(path, Bytes(text.begin(), text.end())); }

// ---- WAV files -------------------------------------------------------------

// RIFF/WAVE around a fmt chunk body, optional extra chunks, and the data.
Bytes riff(const Bytes& fmt, const Bytes& data, const std::vector<std::pair<std::string, Bytes>>& extra = {}) {
    Bytes b;
    append(b, "RIFF");
    append32(b, 0);
    append(b, "WAVE");
    auto chunk = [&b](const std::string& id, const Bytes& body) {
        append(b, id);
        append32(b, uint32_t(body.size()));
        b.insert(b.end(), body.begin(), body.end());
        if (body.size() & 1) b.push_back(0);  // chunks are word aligned
    };
    chunk("fmt ", fmt);
    for (const auto& [id, body] : extra) chunk(id, body);
    chunk("data", data);
    put32(b, 4, uint32_t(b.size() - 8));
    return b;
}

Bytes fmt_body(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign, uint16_t bits,
               const Bytes& ext = {}, bool withCbSize = false) {
    Bytes f;
    append16(f, tag);
    append16(f, channels);
    append32(f, rate);
    append32(f, rate * blockAlign);
    append16(f, blockAlign);
    append16(f, bits);
    if (withCbSize || !ext.empty()) {
        append16(f, uint16_t(ext.size()));
        f.insert(f.end(), ext.begin(), ext.end());
    }
    return f;
}

// A WAV of `frames` frames of a tone, in one of the formats the tests make.
Bytes tone_wav(wav::Format format, int rate, int channels, size_t frames, int blockAlign = 0) {
    wav::Options options;
    options.blockAlign = blockAlign;
    return wav::encode(format, rate, channels, wav::tone(rate, channels, double(frames) / rate), options);
}

// A mono tone of `n` frames as samples, for the formats written here.
wav::Frames tone(size_t n, int rate) { return wav::tone(rate, 1, double(n) / rate); }

Bytes float32(int rate, size_t frames) {
    Bytes data;
    for (int16_t v : tone(frames, rate)) {
        float f = float(v) / 32768.0f;
        uint32_t u;
        static_assert(sizeof u == sizeof f);
        std::memcpy(&u, &f, sizeof u);
        append32(data, u);
    }
    return riff(fmt_body(3, 1, uint32_t(rate), 4, 32, {}, true), data);
}

Bytes extensible_pcm16(int rate, size_t frames) {
    Bytes ext;
    append16(ext, 16);    // valid bits
    append32(ext, 0x4);   // channel mask: front centre
    append16(ext, 1);     // sub-format GUID: PCM
    const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    ext.insert(ext.end(), rest, rest + 14);
    Bytes data;
    for (int16_t v : tone(frames, rate)) append16(data, uint16_t(v));
    return riff(fmt_body(0xFFFE, 1, uint32_t(rate), 2, 16, ext), data);
}

// ---- Voice files and header images --------------------------------------------

using fixtures::Voice;

// Sentences of a few slots each, as real voices have (a number, then a word), as
// many as a header of `headerSize` bytes holds.
std::vector<std::vector<uint16_t>> sample_sentences(size_t sampleCount, size_t slots, int headerSize = 1356) {
    std::vector<std::vector<uint16_t>> s(slots);
    size_t room = (size_t(std::max(headerSize, kMinHeaderSize)) - kMinHeaderSize) / 2;
    for (size_t i = 0; i < slots; ++i) {
        const size_t len = std::min(i % 4, room);
        room -= len;
        for (size_t k = 0; k < len; ++k) s[i].push_back(uint16_t((i * 7 + k * 13) % (sampleCount + 2)));
    }
    return s;
}

struct BuiltinVoice {
    std::string key;
    long headerSize = 0, tatoo = 0, sampleCount = 0, langId = 0;
};

// The header values of the built-in languages, so that header seeds find a full match.
std::vector<BuiltinVoice> read_builtin(const std::string& path) {
    std::vector<BuiltinVoice> out;
    std::ifstream f(path, std::ios::binary);
    std::string line;
    while (std::getline(f, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("[Languages/", 0) == 0) {
            out.push_back({line.substr(11, line.size() - 12)});
            continue;
        }
        if (out.empty()) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string k = line.substr(0, eq);
        const long v = std::strtol(line.c_str() + eq + 1, nullptr, 10);
        if (k == "HeaderSize") out.back().headerSize = v;
        else if (k == "Tatoo") out.back().tatoo = v;
        else if (k == "SampleCount") out.back().sampleCount = v;
        else if (k == "LangId") out.back().langId = v;
    }
    return out;
}

// A voice whose sentence 1 names its one sample 15,985 times: the longest a sentence
// can be (its list fills the largest header), some ten hours of sound if played whole.
Voice repeating_sentence() {
    Voice v;
    v.headerSize = 32767;
    v.sentences = {std::vector<uint16_t>((32767 - kMinHeaderSize) / 2, 0)};
    v.samples = {tone_wav(wav::Format::ImaAdpcm, 22050, 1, 300)};
    return v;
}

void voices(const fs::path& dir, const std::vector<BuiltinVoice>& builtin) {
    // A German-like voice: 110 tiny WAVs, sentences in the first 60 slots.
    Voice de;
    for (size_t k = 0; k < 110; ++k) de.samples.push_back(k % 3 == 0 ? tone_wav(wav::Format::Pcm8, 22050, 1, 8 + k % 5) : tone_wav(wav::Format::Pcm16, 22050, 1, 4 + k % 7));
    de.sentences = sample_sentences(110, 60);
    write(dir / "german.vpm", de.build());

    // The smallest header, three samples, no sentences.
    Voice tiny;
    tiny.headerSize = kMinHeaderSize;
    tiny.samples = {tone_wav(wav::Format::Pcm16, 22050, 1, 3), Bytes{}, tone_wav(wav::Format::ImaAdpcm, 22050, 1, 20, 36)};
    write(dir / "tiny.vpm", tiny.build());

    // Samples stored out of table order, with a gap and a shared sample.
    Voice shuffled = tiny;
    shuffled.headerSize = int16_t(kMinHeaderSize + 12);  // room for the six values below
    shuffled.sentences = {{0, 1, 2}, {2, 2}, {3}};
    Bytes b = shuffled.build();
    const size_t table = size_t(shuffled.headerSize);
    put32(b, table + 8, uint32_t(table + 24));  // sample 2 overlaps sample 1
    put32(b, table + 12, 4);
    b.insert(b.end(), {'t', 'a', 'i', 'l'});
    write(dir / "shuffled.vpm", b);

    // One per built-in language family of header sizes, with one-byte samples.
    for (size_t i = 0; i < builtin.size(); i += 13) {
        const BuiltinVoice& l = builtin[i];
        Voice v;
        v.headerSize = int16_t(l.headerSize);
        v.tatoo = uint32_t(l.tatoo);
        v.langId = uint8_t(l.langId);
        for (long k = 0; k < l.sampleCount; ++k) v.samples.push_back(Bytes(1, uint8_t(k)));
        v.sentences = sample_sentences(size_t(l.sampleCount), kSlots, v.headerSize);
        write(dir / ("builtin_" + l.key + ".vpm"), v.build());
    }

    // Malformed: cut inside the sample data, a negative header size, a sentence
    // list outside the header, a first sample offset inside the table.
    Bytes cut = de.build();
    cut.resize(cut.size() - 40);
    write(dir / "cut.vpm", cut);
    Bytes negative = tiny.build();
    put16(negative, 16, 0x8004);
    write(dir / "negative_header.vpm", negative);
    Bytes outside = tiny.build();
    put16(outside, 20, 40);
    put16(outside, 22, uint16_t(kMinHeaderSize - 10));
    write(dir / "sentence_outside.vpm", outside);
    Bytes inTable = tiny.build();
    put32(inTable, size_t(tiny.headerSize), uint32_t(tiny.headerSize + 4));
    write(dir / "offset_in_table.vpm", inTable);

    // A table claiming 500 entries, all but the first zero (offset 0, length 0), as a
    // large sparse file reads; and one sample inside the header.
    Voice sparse;
    sparse.headerSize = kMinHeaderSize;
    Bytes zeros = sparse.header();
    const uint32_t claimed = 500;
    append32(zeros, uint32_t(kMinHeaderSize) + 8 * claimed);
    append32(zeros, 4);
    zeros.resize(size_t(kMinHeaderSize) + 8 * claimed + 4);
    write(dir / "table_of_empty_entries.vpm", zeros);
    Bytes inHeader = tiny.build();
    put32(inHeader, size_t(tiny.headerSize) + 8, 100);
    write(dir / "sample_in_header.vpm", inHeader);
    // One sentence naming sample 1 as often as the largest header allows.
    write(dir / "sentence_repeating_a_sample.vpm", repeating_sentence().build());
    // A sample whose WAV claims a gigabyte in its data chunk.
    Voice claims = tiny;
    Bytes bigWav = tone_wav(wav::Format::Pcm16, 22050, 1, 50);
    put32(bigWav, wav::data_offset(bigWav) - 4, 1u << 30);
    claims.samples = {bigWav};
    write(dir / "sample_claiming_a_gigabyte.vpm", claims.build());
}

void headers(const fs::path& dir, const std::vector<BuiltinVoice>& builtin) {
    for (size_t i = 0; i < builtin.size(); i += 4) {
        const BuiltinVoice& l = builtin[i];
        Voice v;
        v.headerSize = int16_t(l.headerSize);
        v.tatoo = uint32_t(l.tatoo);
        v.langId = uint8_t(l.langId);
        v.samples.resize(size_t(l.sampleCount));
        v.sentences = sample_sentences(size_t(l.sampleCount), kSlots, v.headerSize);
        write(dir / ("builtin_" + l.key + ".bin"), v.image());
    }
    // Unknown voice, values beyond SampleCount and above 0x8000, shared lists.
    Voice odd;
    odd.tatoo = 0x12345678;
    odd.langId = 250;
    odd.samples.resize(30);
    odd.sentences = {{}, {5, 5, 29, 30, 0x7FFF, 0x8000, 0xFFFF}, {0}, {29}};
    Bytes img = odd.image();
    put16(img, 20 + 4 * 10, 3);
    put16(img, 22 + 4 * 10, kMinHeaderSize);  // slot 11 shares slot 2's list
    write(dir / "odd_values.bin", img);
    // Short images: only part of the sentence table, and a count past the end.
    Bytes shortImg = img;
    shortImg.resize(400);
    write(dir / "short.bin", shortImg);
    Bytes runsOff = img;
    put16(runsOff, 20 + 4 * 20, 0xFFFF);
    put16(runsOff, 22 + 4 * 20, uint16_t(runsOff.size() - 6));
    write(dir / "runs_off_end.bin", runsOff);
    write(dir / "sentence_repeating_a_sample.bin", repeating_sentence().image());
}

// ---- Configuration texts ------------------------------------------------------

void configs(const fs::path& dir) {
    write(dir / "user_sentences.ini",
          "[Languages]\n"
          "[Languages/de]\n"
          "Name=Deutsch\nLangId=1\nHeaderSize=1356\nTatoo=171057200\nSampleCount=110\n"
          "Sample_001=\"abbieden\"\nSample_003=drei\n"
          "UserSentenceCount=4\n"
          "UserSentence_001=001 002 003\n"
          "UserSentence_002=\n"
          "UserSentence_003=005  x 999 -7 +8 0110 111\n"
          "UserSentence_004=110\t001\n");
    write(dir / "aliases.ini",
          "[Languages/en_us]\nName=English\nSampleCount=3\nSample_001=one\nSample_002=two\nSample_003=three\n"
          "[Languages/en_gb_2]\nName=British\nSamples=en_us\nUserSentenceCount=1\nUserSentence_001=3 2 1\n"
          "[Languages/self]\nSamples=self\nSampleCount=2\nSample_002=x\n"
          "[Languages/xx]\nSamples=nowhere\n");
    write(dir / "odd_values.ini",
          "; comment\n# another\n"
          "Stray=root value\n"
          "[Languages/DE]\nName=\"Quoted \\\"name\\\"\"\nLangId=300\nSampleCount=-5\nTatoo=-1\n"
          "[Languages/neg]\nSampleCount=0\nUserSentenceCount=-3\n"
          "[Languages/big]\nSampleCount=2\nUserSentenceCount=2147483647\nUserSentence_002=002 002\n"
          "[Languages/de/nested]\nSampleCount=4\n"
          "[Languages/latin]\nName=Fran\xE7\x61is\nSampleCount=1\nSample_001=\xE9t\xE9\n");
    write(dir / "empty_groups.ini", "[Languages/a]\n[Languages/b]\n[Languages/_]\n[Other]\nx=1\n");
    // Many small groups, and groups that claim the most samples and give none.
    write(dir / "many_groups.ini", hostile::many_language_groups(300));
    write(dir / "claiming_groups.ini", hostile::claiming_language_groups(200));
    // Names repeated in other spellings, "!" entries, escapes, paths with dots.
    write(dir / "repeated_names.ini",
          "[Languages/r]\nName=a\n!name=b\nNAME=c\nUserSentenceCount=1\n!usersentencecount=2\n"
          "UserSentence_001=1\nusersentence_001=2\nN\\ame=d\n[languages/R]\nSampleCount=2\nsample_002=two\n"
          "[Languages/./r/../s]\nName=\"q\\\"\"\n[Languages/t\\]u]\nName=\\t\n");
}

// ---- Sentence texts -----------------------------------------------------------

void sentence_texts(const fs::path& dir) {
    struct Seed {
        int16_t sampleCount;
        std::string text;
    };
    const Seed seeds[] = {
        {110, "1 2 3"},
        {110, "  5\t12   100 "},
        {110, "+7"},
        {110, "0"},
        {110, "5,12"},
        {110, "5-6"},
        {110, "12a"},
        {110, ""},
        {110, " \t\n\r\v\f"},
        {110, "0005 00012 110"},
        {110, "111"},
        {3, "-1 2"},
        {0, "1"},
        {-4, ""},
        {32767, "99999999999999999999 1"},
        {110, "1\xA0 2 \xE9"},
        {110, "1 \xC3\xA9 2"},
    };
    int i = 0;
    for (const Seed& s : seeds) {
        Bytes b;
        append16(b, uint16_t(s.sampleCount));
        append(b, s.text);
        char name[32];
        std::snprintf(name, sizeof name, "text_%02d", i++);
        write(dir / name, b);
    }
}

void wavs(const fs::path& dir) {
    write(dir / "pcm16_22050.wav", tone_wav(wav::Format::Pcm16, 22050, 1, 300));
    write(dir / "pcm16_stereo_44100.wav", tone_wav(wav::Format::Pcm16, 44100, 2, 200));
    write(dir / "pcm8_22050.wav", tone_wav(wav::Format::Pcm8, 22050, 1, 400));
    write(dir / "ima_adpcm_22050.wav", tone_wav(wav::Format::ImaAdpcm, 22050, 1, 1000));
    write(dir / "ima_adpcm_short_block.wav", tone_wav(wav::Format::ImaAdpcm, 22050, 1, 150, 36));
    write(dir / "ms_adpcm_22050.wav", tone_wav(wav::Format::MsAdpcm, 22050, 1, 1000));
    write(dir / "alaw_8000.wav", tone_wav(wav::Format::ALaw, 8000, 1, 300));
    write(dir / "ulaw_8000.wav", tone_wav(wav::Format::MuLaw, 8000, 1, 300));
    write(dir / "float_48000.wav", float32(48000, 200));
    write(dir / "extensible_16000.wav", extensible_pcm16(16000, 200));
    // A LIST chunk before the data and an odd-sized chunk with its pad byte.
    Bytes info;
    append(info, "INFOINAM");
    append32(info, 5);
    append(info, "word");
    info.push_back(0);
    const auto s = tone(101, 22050);
    Bytes data;
    for (int16_t v : s) data.push_back(uint8_t((v >> 8) + 128));
    write(dir / "pcm8_list_odd.wav", riff(fmt_body(1, 1, 22050, 1, 8), data, {{"LIST", info}, {"junk", {1, 2, 3}}}));
    // A data chunk claiming a gigabyte that holds 300 frames; the fmt chunk after the
    // data; a few hundred empty chunks between the fmt and the data chunk.
    Bytes claims = tone_wav(wav::Format::Pcm16, 22050, 1, 300);
    put32(claims, wav::data_offset(claims) - 4, 1u << 30);
    write(dir / "data_claiming_a_gigabyte.wav", claims);
    Bytes late;
    append(late, "RIFF");
    append32(late, 0);
    append(late, "WAVE");
    append(late, "data");
    append32(late, uint32_t(data.size()));
    late.insert(late.end(), data.begin(), data.end());
    if (data.size() & 1) late.push_back(0);
    const Bytes fmt = fmt_body(1, 1, 22050, 1, 8);
    append(late, "fmt ");
    append32(late, uint32_t(fmt.size()));
    late.insert(late.end(), fmt.begin(), fmt.end());
    put32(late, 4, uint32_t(late.size() - 8));
    write(dir / "fmt_after_data.wav", late);
    write(dir / "empty_chunks_before_data.wav",
          riff(fmt_body(1, 1, 22050, 1, 8), data, std::vector<std::pair<std::string, Bytes>>(300, {"junk", {}})));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [BUILTIN_INI]\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    const std::vector<BuiltinVoice> builtin = argc > 2 ? read_builtin(argv[2]) : std::vector<BuiltinVoice>{};
    for (const char* d : {"voice", "header", "config", "sentence_text", "wav"}) fs::create_directories(out / d);
    voices(out / "voice", builtin);
    headers(out / "header", builtin);
    configs(out / "config");
    sentence_texts(out / "sentence_text");
    wavs(out / "wav");
    return 0;
}
