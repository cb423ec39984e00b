#include "sentences/user_sentences.h"

#include <algorithm>

#include <wx/confbase.h>

#include "lang/language.h"

namespace {

const char kCountKey[] = "UserSentenceCount";
// Blank, tab, line feed, carriage return, vertical tab, form feed.
const wxString kWhite = " \t\n\r\v\f";

// A whole token as a base-10 number, optionally signed. wxString::ToLong alone
// would also take leading white space or stop at an embedded NUL.
bool read_number(const wxString& token, long& value) {
    for (wxUniChar c : token)
        if (!(c == '+' || c == '-' || (c >= '0' && c <= '9'))) return false;
    return token.ToLong(&value, 10);
}

// Splits off the part before the first blank; `rest` becomes the part after it.
wxString next_token(wxString& rest) {
    const int blank = rest.Find(' ');
    if (blank == wxNOT_FOUND) {
        wxString token;
        token.swap(rest);
        return token;
    }
    wxString token = rest.Left(size_t(blank));
    rest.erase(0, size_t(blank) + 1);
    return token;
}

wxString text_of(const language_t& language, long number) {
    const long index = number - 1;
    if (index < 0 || size_t(index) >= language.sample_texts.size()) return wxString();
    return language.sample_texts[size_t(index)];
}

}  // namespace

void UserSentences::SetLanguage(const language_t* language) {
    m_language = language;
    m_prefix = language ? language->key + "/" : wxString();
}

wxString UserSentences::Key(long n) const { return m_prefix + wxString::Format("UserSentence_%03ld", n); }

long UserSentences::Count() const {
    if (!m_language || !m_config) return 0;
    long n = 0;
    if (!m_config->Read(m_prefix + kCountKey, &n, 0L)) return 0;
    return n < 0 ? 0 : std::min(n, kMaxUserSentences);
}

bool UserSentences::Normalise(const wxString& text, long sampleCount, wxString& out) {
    wxString s = text;
    const size_t last = s.find_last_not_of(kWhite);
    s.erase(last == wxString::npos ? 0 : last + 1);
    const size_t first = s.find_first_not_of(kWhite);
    s.erase(0, first == wxString::npos ? s.length() : first);
    s.Replace("\t", " ");
    // One pass turns three blanks into two, so repeat until nothing changes.
    while (s.Replace("  ", " ") != 0) continue;

    wxString result;
    while (!s.empty()) {
        const wxString token = next_token(s);
        if (!result.empty()) result << ' ';
        long v = 0;
        if (!read_number(token, v) || v < 1 || v > sampleCount) return false;
        result << wxString::Format("%03ld", v);
    }
    out = result;
    return true;
}

bool UserSentences::AddSentence(const wxString& text) {
    // Without a language there is neither a sample count to check against nor a group.
    if (!m_language || !m_config) return false;
    const long n = Count();
    wxString normalised;
    if (!Normalise(text, m_language->SampleCount, normalised)) return false;
    // The count goes first, as the stored form has always been written.
    if (!m_config->Write(m_prefix + kCountKey, n + 1)) return false;
    return m_config->Write(Key(n + 1), normalised);
}

std::vector<long> UserSentences::PlayNumbers(long row) const {
    std::vector<long> numbers;
    if (!m_language || !m_config) return numbers;
    wxString rest = m_config->Read(Key(row + 1), wxString());
    while (!rest.empty()) {
        long v = 0;
        // Hand-edited values: anything that is not a sample of this language is skipped.
        if (read_number(next_token(rest), v) && v >= 1 && v <= m_language->SampleCount) numbers.push_back(v);
    }
    return numbers;
}

wxString UserSentences::RowText(long row) const {
    wxString text = wxString::Format("#%03ld:", row + 1);
    if (!m_language) return text;
    for (long v : PlayNumbers(row)) text << wxString::Format(" (%03ld) ", v) << text_of(*m_language, v);
    return text;
}

long UserSentences::DeleteRows(const std::set<long>& rows) {
    if (!m_language || !m_config) return 0;
    const long n = Count();
    long kept = 0;
    for (long j = 0; j < n; ++j) {
        if (rows.count(j)) continue;
        if (kept != j) m_config->Write(Key(kept + 1), m_config->Read(Key(j + 1), wxString()));
        ++kept;
    }
    // Entries above the new count stay; the count hides them and later additions overwrite them.
    m_config->Write(m_prefix + kCountKey, kept);
    return kept;
}
