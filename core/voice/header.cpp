#include "voice/header.h"

#include "io/byte_source.h"

namespace {

using ull = unsigned long long;

// The fields every check starts from: HeaderSize in range and the file long
// enough to hold `tail` bytes after the header.
bool check_common(const ByteSource& src, VoiceHeader& header, uint64_t tail, const char* what,
                  wxString* reason) {
    auto refuse = [reason](const wxString& why) {
        if (reason) *reason = why;
        return false;
    };
    const uint64_t size = src.size();
    uint16_t rawHeaderSize = 0;
    if (size < kLangIdOffset + 1 || !src.u16(kHeaderSizeOffset, rawHeaderSize))
        return refuse(wxString::Format("%s is too short to hold a voice header (%llu bytes)", what, ull(size)));
    const int16_t headerSize = int16_t(rawHeaderSize);
    if (headerSize < 0)
        return refuse(wxString::Format("header size 0x%04X is out of range (read as %d)", unsigned(rawHeaderSize),
                                       int(headerSize)));
    if (headerSize < kMinHeaderSize)
        return refuse(wxString::Format("header size %d is below %d, too small for the sentence table",
                                       int(headerSize), kMinHeaderSize));
    if (size < tail || size - tail < uint64_t(headerSize))
        return refuse(wxString::Format("%s is shorter than its header (%llu bytes, header size %d)", what,
                                       ull(size), int(headerSize)));
    if (!read_header_summary(src, header))
        return refuse(wxString::Format("%s cannot be read", what));
    if (header.FirstSampleOffset < uint32_t(headerSize) + kSampleEntrySize)
        return refuse(wxString::Format("first sample offset %u is below header size + 8 (%d)",
                                       unsigned(header.FirstSampleOffset), int(headerSize) + kSampleEntrySize));
    // Every sentence's index list must lie inside the header.
    for (int slot = 0; slot < kSentenceSlots; ++slot) {
        uint16_t count = 0, offset = 0;
        const uint64_t entry = kSentenceTableOffset + uint64_t(slot) * kSentenceEntrySize;
        if (!src.u16(entry, count) || !src.u16(entry + 2, offset))
            return refuse(wxString::Format("%s cannot be read", what));
        if (count == 0) continue;
        if (offset > uint32_t(headerSize) || 2u * count > uint32_t(headerSize) - offset)
            return refuse(wxString::Format(
                "sentence %d lies outside the header (index list at %u, %u entries, header size %d)", slot + 1,
                unsigned(offset), unsigned(count), int(headerSize)));
    }
    return true;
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

bool check_header_image(const ByteSource& src, VoiceHeader& header, wxString* reason) {
    return check_common(src, header, 4, "header image", reason);
}

bool check_voice_file(const ByteSource& src, VoiceHeader& header, std::vector<SampleEntry>* table,
                      wxString* reason) {
    auto refuse = [reason](const wxString& why) {
        if (reason) *reason = why;
        return false;
    };
    VoiceHeader h;
    if (!check_common(src, h, kSampleEntrySize, "file", reason)) return false;
    const uint64_t size = src.size();
    const uint64_t room = (size - uint64_t(h.HeaderSize)) / kSampleEntrySize;
    if (h.SampleCount > room)
        return refuse(wxString::Format("sample table of %u entries does not fit in the file (%llu bytes)",
                                       unsigned(h.SampleCount), ull(size)));
    // The count is now bounded by the file's size, so the table can be read whole.
    std::vector<uint8_t> raw(size_t(h.SampleCount) * kSampleEntrySize);
    if (!raw.empty() && !src.read_at(uint64_t(h.HeaderSize), raw.data(), raw.size()))
        return refuse("the sample table cannot be read");
    std::vector<SampleEntry> entries(h.SampleCount);
    for (size_t k = 0; k < entries.size(); ++k) {
        const uint8_t* p = raw.data() + k * kSampleEntrySize;
        SampleEntry& e = entries[k];
        e.offset = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        e.length = uint32_t(p[4]) | (uint32_t(p[5]) << 8) | (uint32_t(p[6]) << 16) | (uint32_t(p[7]) << 24);
        if (e.offset > size || e.length > size - e.offset)
            return refuse(wxString::Format("sample %u (offset %u, length %u) reaches past the end of the file "
                                           "(%llu bytes)",
                                           unsigned(k + 1), unsigned(e.offset), unsigned(e.length), ull(size)));
    }
    header = h;
    if (table) *table = std::move(entries);
    return true;
}
