// The 194 sentence slots of a header image held in memory: counting, filtering,
// row texts and the sample files a sentence plays. Reads only inside the image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include <wx/string.h>

struct language_t;

// The furthest a slot can reach: a 16-bit offset plus 65535 two-byte entries.
// Bytes of a header image beyond this are never read, so readers may stop there.
constexpr size_t kSentenceImageReach = 0xFFFF + 2 * 0xFFFF;

class SentenceTable {
public:
    // Takes the whole header image. An image under 796 bytes counts as none.
    // `language` (may be null) gives SampleCount and the sample texts.
    void SetImage(std::vector<uint8_t> image, const language_t* language);
    // Drops the image; the language is kept or replaced as given.
    void ClearImage(const language_t* language);
    bool HasImage() const;
    const std::vector<uint8_t>& Image() const { return m_image; }
    const language_t* Language() const { return m_language; }

    // The values of slot s (0..193) that lie inside the image, as stored (unsigned).
    std::vector<uint16_t> SlotValues(int slot) const;

    // Ascending 0-based sample indices used by at least one sentence (signed reading,
    // 0 <= v < SampleCount). Empty without an image.
    const std::vector<int>& UsedSamples() const { return m_used; }

    // Slots shown for a filter: -1 all 194, otherwise those containing `sample`
    // (signed reading), ascending. Without an image: all 194 for -1, none otherwise.
    std::vector<int> RowsFor(int sample) const;

    // Row text of slot s, exactly as the sentence list shows it.
    wxString RowText(int slot) const;

    // Sample numbers (1-based) that slot s plays, in order; none without an image.
    std::vector<long> PlayNumbers(int slot) const;

private:
    // Where slot s's entries start and how many of them lie inside the image.
    void SlotSpan(int slot, size_t& offset, size_t& count) const;
    uint16_t Value(size_t offset, size_t i) const;
    void CountUsed();
    std::vector<uint8_t> m_image;
    const language_t* m_language = nullptr;
    std::vector<int> m_used;
};
