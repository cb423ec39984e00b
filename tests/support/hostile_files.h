// Files that claim far more than they hold, as a crafted or broken file would. They
// are sparse where they claim size: a few KB on disk however large they say they
// are, and every byte not written reads as zero. Shared by the tests and the
// benchmarks; gtest-free.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "support/voice_file.h"

namespace hostile {

using fixtures::Bytes;
using fixtures::put16;
using fixtures::put32;

constexpr uint64_t kGiB = 1ull << 30;
constexpr uint16_t kHeaderSize = 1356;
constexpr uint16_t kLargestHeaderSize = 32767;
// The most entries a sentence can have: its index list fills the largest header.
constexpr size_t kLongestSentence = (kLargestHeaderSize - 796) / 2;  // 15,985
constexpr uint32_t kWavHeaderSize = 44;
constexpr int kWavRate = 22050;

namespace detail {

// Writes `head`, then makes the file `size` bytes long without writing the rest.
inline bool write_sparse(const std::string& path, const Bytes& head, uint64_t size) {
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
        if (!f) return false;
    }
    std::error_code ec;
    std::filesystem::resize_file(path, size, ec);
    return !ec;
}

}  // namespace detail

// The 44-byte header of a 16-bit mono PCM WAV at 22050 Hz holding `dataBytes`.
inline Bytes wav_header(uint32_t dataBytes) {
    Bytes b(kWavHeaderSize, 0);
    const char* ids[] = {"RIFF", "WAVE", "fmt ", "data"};
    const size_t at[] = {0, 8, 12, 36};
    for (int i = 0; i < 4; ++i) std::copy(ids[i], ids[i] + 4, b.begin() + long(at[i]));
    put32(b, 4, 36 + dataBytes);
    put32(b, 16, 16);
    put16(b, 20, 1);  // PCM
    put16(b, 22, 1);  // mono
    put32(b, 24, kWavRate);
    put32(b, 28, kWavRate * 2);
    put16(b, 32, 2);
    put16(b, 34, 16);
    put32(b, 40, dataBytes);
    return b;
}

// A voice file of `size` bytes whose sample table fills it. Entry 1 names a 4-byte
// sample right after the table; every other entry lies in the holes and reads as
// (offset 0, length 0): a hundred million "empty samples" in a 1 GB file.
inline bool sparse_table_voice(const std::string& path, uint64_t size) {
    const uint32_t entries = uint32_t((size - kHeaderSize) / 8 - 1);
    fixtures::Voice v;
    v.headerSize = kHeaderSize;
    Bytes b = v.header();
    put32(b, kHeaderSize, kHeaderSize + 8 * entries);
    put32(b, kHeaderSize + 4u, 4);
    return detail::write_sparse(path, b, size);
}

// A voice file holding one sample: a WAV of `sampleSize` bytes, silence. Sentence 1
// names it `repeats` times (in the largest header when that many need it).
inline bool voice_with_one_sample(const std::string& path, uint32_t sampleSize, size_t repeats = 0) {
    fixtures::Voice v;
    if (repeats > (kHeaderSize - 796) / 2) v.headerSize = kLargestHeaderSize;
    v.sentences = {std::vector<uint16_t>(repeats, 0)};
    v.samples = {wav_header(sampleSize - kWavHeaderSize)};
    Bytes b = v.build();
    put32(b, size_t(v.headerSize) + 4, sampleSize);  // the entry names the whole sample
    return detail::write_sparse(path, b, uint64_t(v.headerSize) + 8 + sampleSize);
}

// A WAV file of `size` bytes of silence.
inline bool silent_wav(const std::string& path, uint32_t size) {
    return detail::write_sparse(path, wav_header(size - kWavHeaderSize), size);
}

// config.ini text of `groups` small language groups, each with its header values and one text.
inline std::string many_language_groups(int groups) {
    std::string text;
    char line[160];
    for (int g = 0; g < groups; ++g) {
        std::snprintf(line, sizeof line,
                      "[Languages/g%05d]\nName=Language %d\nLangId=%d\nHeaderSize=1300\nTatoo=%d\nSampleCount=1\n"
                      "Sample_001=word\n",
                      g, g, g % 256, 100000 + g);
        text += line;
    }
    return text;
}

// config.ini text of `groups` groups that each claim the most samples a voice can have, and give no text.
inline std::string claiming_language_groups(int groups) {
    std::string text;
    char line[64];
    for (int g = 0; g < groups; ++g) {
        std::snprintf(line, sizeof line, "[Languages/c%03d]\nSampleCount=65536\n", g);
        text += line;
    }
    return text;
}

}  // namespace hostile
