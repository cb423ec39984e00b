// The normalisation of a typed user sentence, on arbitrary text.
// Input: a signed 16-bit sample count (little-endian), then the text's bytes.
// The text is tried both as ISO-8859-1 (how configuration text is read) and as UTF-8.
#include <cstddef>
#include <cstdint>

#include <wx/string.h>

#define FUZZ_WITH_WX
#include "fuzz_check.h"
#include "sentences/user_sentences.h"

namespace {

// What a stored sentence looks like: numbers of at least three digits within
// 1..sampleCount, separated by single blanks; normalising it again changes nothing.
void check_normalised(const wxString& text, long sampleCount) {
    wxString out;
    if (!UserSentences::Normalise(text, sampleCount, out)) return;
    size_t tokenStart = 0;
    for (size_t i = 0; !out.empty() && i <= out.length(); ++i) {
        if (i < out.length() && out[i] != ' ') {
            FUZZ_CHECK(out[i] >= '0' && out[i] <= '9');
            continue;
        }
        const size_t len = i - tokenStart;
        FUZZ_CHECK(len >= 3);
        long v = 0;
        FUZZ_CHECK(out.Mid(tokenStart, len).ToLong(&v, 10));
        FUZZ_CHECK(v >= 1 && v <= sampleCount);
        tokenStart = i + 1;
    }
    wxString again;
    FUZZ_CHECK(UserSentences::Normalise(out, sampleCount, again));
    FUZZ_CHECK(again == out);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_abort_on_wx_asserts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const long sampleCount = int16_t(uint16_t(data[0] | (data[1] << 8)));
    const char* text = reinterpret_cast<const char*>(data + 2);
    const size_t length = size - 2;
    check_normalised(wxString(text, wxConvISO8859_1, length), sampleCount);
    check_normalised(wxString::FromUTF8(text, length), sampleCount);
    return 0;
}
