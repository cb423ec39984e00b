/*
 * Reads the sentence slots of a header image as little-endian 16-bit values. Each slot's entry
 * holds a value count and a start offset, and SlotSpan clamps that list to the bytes present.
 * SetImage stores the image and the language, then recounts the used samples. SlotValues, RowsFor,
 * RowText and PlayNumbers read each slot through SlotSpan.
 */
#include "sentences/sentence_table.h"

#include <algorithm>

#include "base/translate.h"
#include "i18n/number_text.h"
#include "io/result.h"
#include "lang/language.h"
#include "voice/header.h"

namespace {

// The text of a 0-based sample index; a catalogue entry with fewer texts than
// samples shows nothing for the missing ones.
wxString text_of(const language_t& language, long index) {
    if (index < 0 || size_t(index) >= language.sample_texts.size()) return wxString();
    return language.sample_texts[size_t(index)];
}

// Signed values run only up to 32767, so no more usage slots than that are needed,
// however large a configured SampleCount is.
constexpr long kSignedValues = 0x8000;

}  // namespace

void SentenceTable::SetImage(std::vector<uint8_t> image, const language_t* language) {
    m_language = language;
    // An image shorter than kMinHeaderSize is dropped, and swapping with an empty vector releases
    // its memory instead of just clearing it.
    if (image.size() < size_t(kMinHeaderSize))
        std::vector<uint8_t>().swap(m_image);
    else
        m_image = std::move(image);
    CountUsed();
}

void SentenceTable::ClearImage(const language_t* language) {
    m_language = language;
    std::vector<uint8_t>().swap(m_image);
    m_used.clear();
}

bool SentenceTable::HasImage() const { return !m_image.empty(); }

uint16_t SentenceTable::Value(size_t offset, size_t i) const {
    const size_t at = offset + 2 * i;
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    return uint16_t(m_image[at] | (m_image[at + 1] << 8));
}

void SentenceTable::SlotSpan(int slot, size_t& offset, size_t& count) const {
    offset = 0;
    count = 0;
    if (!HasImage() || slot < 0 || slot >= kSentenceSlots) return;
    const size_t entry = kSentenceTableOffset + size_t(slot) * kSentenceEntrySize;
    const size_t stored = Value(entry, 0);
    const size_t start = Value(entry, 1);
    const size_t size = m_image.size();
    if (start >= size) return;
    // Only whole values inside the image; the rest of a long list is not there.
    offset = start;
    // For example, stored 10, start 780 and an image of 790 bytes give a count of min(10, 5) = 5.
    count = std::min(stored, (size - start) / 2);
}

std::vector<uint16_t> SentenceTable::SlotValues(int slot) const {
    size_t offset, count;
    SlotSpan(slot, offset, count);
    std::vector<uint16_t> values(count);
    for (size_t i = 0; i < count; ++i) values[i] = Value(offset, i);
    return values;
}

void SentenceTable::CountUsed() {
    m_used.clear();
    if (!HasImage() || !m_language || m_language->SampleCount <= 0) return;
    // Values are read signed, so only 0..32767 can count, and the usage array stays capped there
    // even when SampleCount is 65536.
    const long n = std::min<long>(m_language->SampleCount, kSignedValues);
    std::vector<bool> used(size_t(n), false);
    for (int s = 0; s < kSentenceSlots; ++s) {
        size_t offset, count;
        SlotSpan(s, offset, count);
        for (size_t i = 0; i < count; ++i) {
            // A stored 0xFFFF reads as -1 and is skipped.
            const int v = int16_t(Value(offset, i));
            if (v >= 0 && v < n) used[size_t(v)] = true;
        }
    }
    for (long i = 0; i < n; ++i)
        if (used[size_t(i)]) m_used.push_back(int(i));
}

std::vector<int> SentenceTable::RowsFor(int sample) const {
    std::vector<int> rows;
    // -1 means no filter, so every slot is listed whether or not there is an image.
    if (sample == -1) {
        rows.reserve(kSentenceSlots);
        for (int s = 0; s < kSentenceSlots; ++s) rows.push_back(s);
        return rows;
    }
    for (int s = 0; s < kSentenceSlots; ++s) {
        size_t offset, count;
        SlotSpan(s, offset, count);
        for (size_t i = 0; i < count; ++i) {
            // The comparison uses the signed reading, so -2 matches a stored 0xFFFE; the break
            // lists a slot only once.
            if (int16_t(Value(offset, i)) == sample) {
                rows.push_back(s);
                break;
            }
        }
    }
    return rows;
}

wxString SentenceTable::RowText(int slot) const {
    // TRANSLATORS: a row of the list of the voice's sentences, by its number: "Sentence #012".
    if (!m_language || !HasImage()) return from_utf8(trf("Sentence #%s", three_digits(slot + 1)));
    wxString text = wxString::Format("#%03d: ", slot + 1);
    size_t offset, count;
    SlotSpan(slot, offset, count);
    for (size_t i = 0; i < count; ++i) {
        const long v = Value(offset, i);
        // Values are unsigned here: with SampleCount 110, value 4 shows "(005) " and its text,
        // while value 200 shows "(201?) " and no text.
        if (v < m_language->SampleCount)
            text << wxString::Format("(%03ld) ", v + 1) << text_of(*m_language, v) << ' ';
        else
            text << wxString::Format("(%03ld?) ", v + 1);
    }
    return text;
}

std::vector<long> SentenceTable::PlayNumbers(int slot) const {
    size_t offset, count;
    SlotSpan(slot, offset, count);
    std::vector<long> numbers(count);
    // Stored values are 0-based indices, so a value of 0 plays sample number 1.
    for (size_t i = 0; i < count; ++i) numbers[i] = long(Value(offset, i)) + 1;
    return numbers;
}
