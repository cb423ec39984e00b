#include "voice/header.h"

#include <algorithm>

#include "io/byte_source.h"
#include "sentences/sentence_table.h"

namespace {

// Sample-table entries read at a time while checking: 8 KB.
constexpr uint32_t kTableBlockEntries = 1024;

// The fields every check starts from: HeaderSize in range and the file long
// enough to hold `tail` bytes after the header. `image`: the subject is a header
// image, else a voice file (each message is whole, for the translators).
Result check_common(const ByteSource& src, VoiceHeader& header, uint64_t tail, bool image) {
    auto refuse = [](const std::string& why) -> Result { return fail(Failure::Malformed, wxString(), from_utf8(why)); };
    const auto unreadable = [image] { return image ? tr("header image cannot be read") : tr("file cannot be read"); };
    const uint64_t size = src.size();
    uint16_t rawHeaderSize = 0;
    if (size < kLangIdOffset + 1 || !src.u16(kHeaderSizeOffset, rawHeaderSize))
        return refuse(image ? trf("header image is too short to hold a voice header (%d bytes)", size)
                            : trf("file is too short to hold a voice header (%d bytes)", size));
    const int16_t headerSize = int16_t(rawHeaderSize);
    if (headerSize < 0)
        return refuse(trf("header size 0x%s is out of range (read as %d)",
                          wxString::Format("%04X", unsigned(rawHeaderSize)).utf8_string(), headerSize));
    if (headerSize < kMinHeaderSize)
        return refuse(trf("header size %d is below %d, too small for the sentence table", headerSize, kMinHeaderSize));
    if (size < tail || size - tail < uint64_t(headerSize))
        return refuse(image
                          ? trf("header image is shorter than its header (%d bytes, header size %d)", size, headerSize)
                          : trf("file is shorter than its header (%d bytes, header size %d)", size, headerSize));
    if (!read_header_summary(src, header)) return refuse(unreadable());
    if (header.FirstSampleOffset < uint32_t(headerSize) + kSampleEntrySize)
        return refuse(trf("first sample offset %d is below header size + 8 (%d)", header.FirstSampleOffset,
                          int(headerSize) + kSampleEntrySize));
    // Every sentence's index list must lie inside the header.
    for (int slot = 0; slot < kSentenceSlots; ++slot) {
        uint16_t count = 0, offset = 0;
        const uint64_t entry = kSentenceTableOffset + uint64_t(slot) * kSentenceEntrySize;
        if (!src.u16(entry, count) || !src.u16(entry + 2, offset)) return refuse(unreadable());
        if (count == 0) continue;
        if (offset > uint32_t(headerSize) || 2u * count > uint32_t(headerSize) - offset)
            return refuse(trf("sentence %d lies outside the header (index list at %d, %d entries, header size %d)",
                              slot + 1, offset, count, headerSize));
    }
    return Result();
}

}  // namespace

bool read_header_summary(const ByteSource& src, VoiceHeader& out) {
    VoiceHeader h;
    uint16_t rawHeaderSize = 0;
    if (!src.u32(kTatooOffset, h.Tatoo) || !src.u32(kTatooOffset + 4, h.Reserved12) ||
        !src.u16(kHeaderSizeOffset, rawHeaderSize) || !src.u8(kLangIdOffset, h.LangId))
        return false;
    h.HeaderSize = int16_t(rawHeaderSize);
    if (h.HeaderSize < 0 || !src.u32(uint64_t(h.HeaderSize), h.FirstSampleOffset)) return false;
    // 32-bit unsigned subtraction and a logical shift: a remainder of 1 to 7 is dropped.
    h.SampleCount = (h.FirstSampleOffset - uint32_t(h.HeaderSize)) >> 3;
    out = h;
    return true;
}

Expected<VoiceHeader> check_header_image(const ByteSource& src) {
    VoiceHeader header;
    if (Result r = check_common(src, header, 4, true); !r) return r.error();
    return header;
}

Expected<VoiceHeader> check_voice_file(const ByteSource& src, std::vector<SampleEntry>* table) {
    auto refuse = [](const std::string& why) { return fail(Failure::Malformed, wxString(), from_utf8(why)); };
    VoiceHeader h;
    if (Result r = check_common(src, h, kSampleEntrySize, false); !r) return r.error();
    const uint64_t size = src.size();
    const uint64_t room = (size - uint64_t(h.HeaderSize)) / kSampleEntrySize;
    if (h.SampleCount > room)
        return refuse(trf("sample table of %d entries does not fit in the file (%d bytes)", h.SampleCount, size));
    // Sample data start where the table ends. An entry pointing into the header or
    // the table is refused: a sparse file reads as zero entries there, and would
    // otherwise pass as millions of empty samples.
    const uint64_t tableEnd = uint64_t(h.HeaderSize) + uint64_t(h.SampleCount) * kSampleEntrySize;
    // The table is read a block at a time and kept only when asked for, growing
    // with the entries that passed: memory follows the bytes that are there.
    std::vector<SampleEntry> entries;
    uint8_t raw[kTableBlockEntries * kSampleEntrySize];
    for (uint32_t first = 0; first < h.SampleCount; first += kTableBlockEntries) {
        const uint32_t n = std::min<uint32_t>(kTableBlockEntries, h.SampleCount - first);
        if (!src.read_at(uint64_t(h.HeaderSize) + uint64_t(first) * kSampleEntrySize, raw, n * kSampleEntrySize))
            return refuse(tr("the sample table cannot be read"));
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* p = raw + i * kSampleEntrySize;
            SampleEntry e;
            e.offset = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
            e.length = uint32_t(p[4]) | (uint32_t(p[5]) << 8) | (uint32_t(p[6]) << 16) | (uint32_t(p[7]) << 24);
            const unsigned number = unsigned(first + i + 1);
            if (e.offset < tableEnd)
                return refuse(trf("sample %d (offset %d, length %d) lies inside the header or the sample table "
                                  "(sample data start at %d)",
                                  number, e.offset, e.length, tableEnd));
            if (e.offset > size || e.length > size - e.offset)
                return refuse(trf("sample %d (offset %d, length %d) reaches past the end of the file (%d bytes)",
                                  number, e.offset, e.length, size));
            if (table) entries.push_back(e);
        }
    }
    if (table) *table = std::move(entries);
    return h;
}

bool read_sample_entry(const ByteSource& src, const VoiceHeader& header, uint32_t index, SampleEntry& entry) {
    if (index >= header.SampleCount) return false;
    const uint64_t at = uint64_t(header.HeaderSize) + uint64_t(index) * kSampleEntrySize;
    return src.u32(at, entry.offset) && src.u32(at + 4, entry.length);
}

Expected<HeaderImage> read_header_image(const ByteSource& src, bool voiceFile, const wxString& subject) {
    Expected<VoiceHeader> header = voiceFile ? check_voice_file(src) : check_header_image(src);
    if (!header) return fail(Failure::Malformed, subject, from_utf8(header.error().detail()));
    HeaderImage image;
    image.header = *header;
    // Only the bytes a sentence can reach are kept: a huge image costs no more.
    const uint64_t length = voiceFile ? uint64_t(header->HeaderSize) + kSampleEntrySize
                                      : std::min<uint64_t>(src.size(), kSentenceImageReach);
    image.bytes.resize(size_t(length));
    if (!image.bytes.empty() && !src.read_at(0, image.bytes.data(), image.bytes.size()))
        return fail_errno(Failure::CannotRead, subject, from_utf8(tr("cannot read the header image")));
    return image;
}
