// A header image of arbitrary bytes: the sentence table's row texts, used samples,
// every filter and what each row plays, for languages of several sizes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#define FUZZ_WITH_WX
#include "fuzz_check.h"
#include <wx/fileconf.h>
#include <wx/mstream.h>

#include "lang/builtin_table.h"
#include "voice/identify.h"
#include "lang/language.h"
#include "sentences/sentence_table.h"
#include "io/byte_source.h"
#include "voice/header.h"

namespace {

// Row texts cost a formatted number per entry (slow under the sanitizers), and
// slots may share one long list; past this many entries per input and language
// the same paths run again, so the remaining rows are skipped.
constexpr size_t kRowTextBudget = 64;
constexpr long kMaxOwnSamples = 1000;
// Reading a description back reads one text per sample; a spread of small
// counts covers it, a count in the tens of thousands only takes time.
constexpr uint32_t kMaxDescribedSamples = 64;
// Each filter scans every entry; a spread of the used samples reaches the same
// code as all of them, which would make the run quadratic in the input.
constexpr size_t kFiltersTried = 16;

language_t make_language(long sampleCount, long texts) {
    language_t l;
    l.key = "xx";
    l.SampleCount = int32_t(sampleCount);
    for (long i = 0; i < texts; ++i) l.sample_texts.push_back(wxString::Format("w%ld", i));
    return l;
}

// Made once: the expected start of every row, with and without a language.
struct Prefixes {
    std::vector<wxString> loaded, none;
    Prefixes() {
        for (int s = 0; s < kSentenceSlots; ++s) {
            loaded.push_back(wxString::Format("#%03d: ", s + 1));
            none.push_back(wxString::Format("Sentence #%03d", s + 1));
        }
    }
};

void exercise(const std::vector<uint8_t>& image, const language_t* language) {
    static const Prefixes prefixes;
    SentenceTable table;
    table.SetImage(image, language);
    FUZZ_CHECK(table.HasImage() == (image.size() >= size_t(kMinHeaderSize)));

    const long n = language ? language->SampleCount : 0;
    const std::vector<int>& used = table.UsedSamples();
    for (size_t i = 0; i < used.size(); ++i) {
        FUZZ_CHECK(used[i] >= 0 && used[i] < n);
        FUZZ_CHECK(i == 0 || used[i - 1] < used[i]);
    }

    const std::vector<int> all = table.RowsFor(-1);
    FUZZ_CHECK(all.size() == size_t(kSentenceSlots));
    // Filters the window offers: each used sample shows at least one row.
    const size_t stride = std::max<size_t>(1, used.size() / kFiltersTried);
    for (size_t u = 0; u < used.size(); u += stride) {
        const std::vector<int> rows = table.RowsFor(used[u]);
        FUZZ_CHECK(!rows.empty());
        for (size_t i = 0; i < rows.size(); ++i) {
            FUZZ_CHECK(rows[i] >= 0 && rows[i] < kSentenceSlots);
            FUZZ_CHECK(i == 0 || rows[i - 1] < rows[i]);
        }
    }
    (void)table.RowsFor(0x7FFF);
    (void)table.RowsFor(-2);

    size_t budget = kRowTextBudget;
    for (int s = -1; s <= kSentenceSlots; ++s) {
        const std::vector<uint16_t> values = table.SlotValues(s);
        const std::vector<long> play = table.PlayNumbers(s);
        FUZZ_CHECK(play.size() == values.size());
        for (size_t i = 0; i < play.size(); ++i) FUZZ_CHECK(play[i] == long(values[i]) + 1);
        if (s < 0 || s >= kSentenceSlots) {
            FUZZ_CHECK(values.empty());
            continue;
        }
        // Empty rows differ only in their number: the first and the last stand for all.
        if (values.empty() && s != 0 && s != kSentenceSlots - 1) continue;
        if (values.size() > budget) continue;
        budget -= values.size();
        const wxString text = table.RowText(s);
        FUZZ_CHECK(text.StartsWith(language && table.HasImage() ? prefixes.loaded[size_t(s)] : prefixes.none[size_t(s)]));
    }
    table.ClearImage(language);
    FUZZ_CHECK(!table.HasImage() && table.UsedSamples().empty());
}

// The description file of an unknown voice, copied into config.ini, describes
// exactly that voice.
void check_description(const VoiceHeader& header) {
    const std::string text = language_description_text(header);
    FUZZ_CHECK(!text.empty());
    if (header.SampleCount > kMaxDescribedSamples) return;
    language_list_t described;
    load_languages(described, text.data(), text.size());
    FUZZ_CHECK(described.size() == 1);
    const language_t& l = *described.at(0);
    FUZZ_CHECK(l.HeaderSize == header.HeaderSize && uint32_t(l.Tatoo) == header.Tatoo && l.LangId == header.LangId);
    FUZZ_CHECK(uint32_t(l.SampleCount) == header.SampleCount);
    FUZZ_CHECK(match_voice(described, header).full == &l);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_abort_on_wx_asserts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> image(data, data + size);

    // Languages: none; the voice's own count with a text for every sample; more
    // samples than texts; more samples than a signed entry can name.
    const MemorySource src(data, size);
    VoiceHeader header;
    const bool haveHeader = read_header_summary(src, header);
    const Expected<VoiceHeader> checked = check_header_image(src);
    if (checked) {
        FUZZ_CHECK(haveHeader && checked->SampleCount == header.SampleCount);
    } else {
        FUZZ_CHECK(!checked.error().detail().empty());
    }
    static const language_list_t catalogue = [] {
        language_list_t l;
        load_builtin_languages(l);
        return l;
    }();
    const Identification id = identify_header(catalogue, src);
    FUZZ_CHECK(id.haveHeader == haveHeader);
    if (id.full) {
        FUZZ_CHECK(id.full->HeaderSize == header.HeaderSize && uint32_t(id.full->SampleCount) == header.SampleCount);
    } else if (haveHeader) {
        check_description(header);
    }

    static const language_t full = make_language(kMaxOwnSamples, kMaxOwnSamples);
    static const language_t sparse = make_language(300, 7);
    static const language_t huge = make_language(100000, 0);
    language_t own = full;
    own.SampleCount = haveHeader ? int32_t(std::min<long>(header.SampleCount, kMaxOwnSamples)) : 110;
    own.sample_texts.resize(size_t(own.SampleCount));

    exercise(image, nullptr);
    if (id.full) exercise(image, id.full);
    exercise(image, &own);
    exercise(image, &sparse);
    exercise(image, &huge);
    return 0;
}
