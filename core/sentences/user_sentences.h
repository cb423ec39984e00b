// The user's own sentences of a language, stored in a configuration under the
// language's group as UserSentenceCount and UserSentence_%03d.
#pragma once
#include <set>
#include <vector>
#include <wx/string.h>

class wxConfigBase;
struct language_t;

// A hand-edited count above this is taken as this many: the list shows and
// renumbers every counted row, so an absurd count would hang the window.
constexpr long kMaxUserSentences = 9999;

class UserSentences {
public:
    explicit UserSentences(wxConfigBase* config) : m_config(config) {}

    void SetLanguage(const language_t* language);
    const language_t* Language() const { return m_language; }

    // The stored count (0 when missing, unreadable or negative; without a language 0),
    // at most kMaxUserSentences.
    long Count() const;
    // Checks and normalises `text`; appends it and returns true, or returns false
    // and stores nothing. Refuses when no language is set.
    bool AddSentence(const wxString& text);
    // "#%03d:" then " (%03d) text" per valid number of the stored value of row `row`.
    wxString RowText(long row) const;
    // Sample numbers (1-based, within SampleCount) that row `row` plays.
    std::vector<long> PlayNumbers(long row) const;
    // Deletes the given rows and renumbers the rest from 1; returns the new count.
    long DeleteRows(const std::set<long>& rows);

    // The normalised form of a sentence text for a language of `sampleCount`
    // samples, or false when the text is refused.
    static bool Normalise(const wxString& text, long sampleCount, wxString& out);

private:
    wxString Key(long n) const;  // group prefix + "UserSentence_%03d"
    wxConfigBase* m_config;
    const language_t* m_language = nullptr;
    wxString m_prefix;
};
