// The VPM voice file layout: header summary, sample table, and the checks that
// refuse malformed voice files and header images.
#pragma once
#include <cstdint>
#include <vector>
#include <wx/string.h>

#include "io/result.h"

class ByteSource;

constexpr int kSentenceSlots = 194;
constexpr int kSentenceTableOffset = 20;
constexpr int kSentenceEntrySize = 4;
// The smallest header that holds the whole sentence table.
constexpr int kMinHeaderSize = kSentenceTableOffset + kSentenceSlots * kSentenceEntrySize;  // 796
constexpr int kTatooOffset = 8;
constexpr int kHeaderSizeOffset = 16;
constexpr int kLangIdOffset = 18;
constexpr int kSampleEntrySize = 8;

// The identifying fields of a voice file or header image.
struct VoiceHeader {
    uint32_t Tatoo = 0;
    uint32_t Reserved12 = 0;       // bytes 12-15: read, never interpreted
    int16_t HeaderSize = 0;        // signed, as stored
    uint8_t LangId = 0;
    uint32_t FirstSampleOffset = 0;  // offset field of sample-table entry 0
    uint32_t SampleCount = 0;        // (FirstSampleOffset - HeaderSize) >> 3, 32-bit unsigned
};

struct SampleEntry {
    uint32_t offset = 0;
    uint32_t length = 0;
};

// Reads the summary. False when the source is too short to give every value
// (under 19 bytes, a negative HeaderSize, or under HeaderSize + 4 bytes);
// nothing beyond the source's end is read.
bool read_header_summary(const ByteSource& src, VoiceHeader& out);

// Checks a whole voice file and reads its header and sample table. A refusal is
// Malformed, its detail one line naming what is wrong, without a subject (the caller
// knows the file). Every entry must lie after the sample table and end inside the
// file. `table` may be null: the entries are then checked without being kept.
Expected<VoiceHeader> check_voice_file(const ByteSource& src, std::vector<SampleEntry>* table = nullptr);

// Entry `index` (0-based) of the sample table of a voice file that
// check_voice_file accepted with `header`; false when it cannot be read.
bool read_sample_entry(const ByteSource& src, const VoiceHeader& header, uint32_t index, SampleEntry& entry);

// Checks a header image (a voice file's first HeaderSize + 8 bytes) as far as it
// goes; refusals as check_voice_file's.
Expected<VoiceHeader> check_header_image(const ByteSource& src);

// A header image read into memory: its values and its bytes.
struct HeaderImage {
    VoiceHeader header;
    std::vector<uint8_t> bytes;
};
// The one reader of header images: checks `src` (a whole voice file when `voiceFile`,
// else a header image) and reads the image's bytes, the first HeaderSize + 8 of a
// voice file (what an extract writes) or those of an image a sentence can reach.
// `subject` names `src` in refusals.
Expected<HeaderImage> read_header_image(const ByteSource& src, bool voiceFile, const wxString& subject);
