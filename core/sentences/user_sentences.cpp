#include "sentences/user_sentences.h"

#include <wx/wxcrt.h>

#include <algorithm>
#include <map>

#include <wx/confbase.h>

#include "base/translate.h"
#include "io/result.h"
#include "lang/language.h"

namespace {

const char kSentencePrefix[] = "UserSentence_";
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

const char kUserSentenceCountKey[] = "UserSentenceCount";

wxString user_sentence_name(long n) { return wxString::Format("%s%03ld", kSentencePrefix, n); }

bool user_sentence_number(const wxString& name, long& n) {
    wxString digits;
    if (!name.StartsWith(kSentencePrefix, &digits) || digits.empty()) return false;
    for (wxUniChar c : digits)
        if (c < '0' || c > '9') return false;
    // Written as "%03ld" writes it: three digits at least, no zero in front beyond them.
    if (digits.length() < 3 || (digits.length() > 3 && digits[0] == '0')) return false;
    long v = 0;
    if (!digits.ToLong(&v, 10) || v < 1) return false;
    n = v;
    return true;
}

bool is_user_sentence_entry(const wxString& name) {
    // As name.Lower().StartsWith("usersentence"), without a copy: a save asks it of every entry.
    static const char kFolded[] = "usersentence";
    constexpr size_t kLength = sizeof kFolded - 1;
    if (name.length() < kLength) return false;
    wxString::const_iterator it = name.begin();
    for (size_t i = 0; i < kLength; ++i, ++it)
        if (wxTolower(*it) != wxUniChar(kFolded[i])) return false;
    return true;
}

void UserSentences::SetLanguage(const language_t* language) {
    m_language = language;
    m_prefix = language ? language->key + "/" : wxString();
}

wxString UserSentences::Key(long n) const { return m_prefix + user_sentence_name(n); }

long UserSentences::StoredCount() const {
    if (!m_language || !m_config) return 0;
    long n = 0;
    if (!m_config->Read(m_prefix + kUserSentenceCountKey, &n, 0L)) return 0;
    return n < 0 ? 0 : n;
}

long UserSentences::Count() const { return std::min(StoredCount(), kMaxUserSentences); }

bool UserSentences::Normalise(const wxString& text, long sampleCount, wxString& out, wxString* why) {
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
        if (!read_number(token, v)) {
            if (why)
                *why = from_utf8(token.find_first_of(",;.") != wxString::npos
                                     ? trf("\"%s\" is not a sample number: separate the numbers with blanks",
                                           token.utf8_string())
                                     : trf("\"%s\" is not a sample number", token.utf8_string()));
            return false;
        }
        if (v < 1 || v > sampleCount) {
            if (why)
                *why = from_utf8(
                    trf("there is no sample %s: this voice has samples 1 to %d", token.utf8_string(), sampleCount));
            return false;
        }
        result << wxString::Format("%03ld", v);
    }
    out = result;
    return true;
}

bool UserSentences::AddSentence(const wxString& text) {
    // Without a language there is neither a sample count to check against nor a group.
    if (!m_language || !m_config) return false;
    // A sentence the list could not show would be added unseen.
    const long n = StoredCount();
    if (n >= kMaxUserSentences) return false;
    wxString normalised;
    if (!Normalise(text, m_language->SampleCount, normalised)) return false;
    // The count goes first, as the stored form has always been written.
    if (!m_config->Write(m_prefix + kUserSentenceCountKey, n + 1)) return false;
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
    const long stored = StoredCount();
    const long shown = std::min(stored, kMaxUserSentences);
    std::vector<long> gone;  // sentence numbers, ascending
    for (long row : rows)
        if (row >= 0 && row < shown) gone.push_back(row + 1);
    const long count = stored - long(gone.size());
    if (!gone.empty()) {
        // Only the entries that are stored are visited, never every number up to the
        // count, which a hand-edited file may set to billions.
        std::map<long, wxString> entries;  // from the first deleted number on
        const wxString group = m_prefix.BeforeLast('/');
        const wxString old = m_config->GetPath();
        m_config->SetPath(group);
        wxString name;
        long cookie = 0;
        for (bool more = m_config->GetFirstEntry(name, cookie); more; more = m_config->GetNextEntry(name, cookie)) {
            long n = 0;
            if (user_sentence_number(name, n) && n >= gone.front() && n <= stored)
                entries[n] = m_config->Read(name, wxString());
        }
        m_config->SetPath(old);

        // Sentence n moves down by the number of deleted sentences before it; a place
        // whose new sentence was never stored reads empty, as the missing one did.
        auto moved_to = [&](long n) { return n - long(std::lower_bound(gone.begin(), gone.end(), n) - gone.begin()); };
        auto moved_from = [&](long target) {
            long n = target;
            for (long g : gone)
                if (g <= n) ++n;
            return n;
        };
        for (const auto& [n, value] : entries)
            if (n <= count && !entries.count(moved_from(n))) m_config->Write(Key(n), wxString());
        for (const auto& [n, value] : entries)
            if (!std::binary_search(gone.begin(), gone.end(), n) && moved_to(n) != n)
                m_config->Write(Key(moved_to(n)), value);
    }
    m_config->Write(m_prefix + kUserSentenceCountKey, count);
    return std::min(count, kMaxUserSentences);
}
