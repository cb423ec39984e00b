// The user's own sentences of a language, stored in a configuration under the
// language's group as UserSentenceCount and UserSentence_%03d.
#pragma once
#include <set>
#include <vector>
#include <wx/string.h>

class wxConfigBase;
struct language_t;

// The list shows at most this many rows: an absurd hand-edited count would make it
// hang. The cap limits what is shown, never what is stored: the stored count and
// every stored sentence stay, and Add refuses once the list is full.
constexpr long kMaxUserSentences = 9999;

// The names of the stored form, also used by config.ini's merging save.
extern const char kUserSentenceCountKey[];  // "UserSentenceCount"
// The entry name of sentence n: "UserSentence_%03d".
wxString user_sentence_name(long n);
// The sentence number n of an entry name "UserSentence_%03d"; false for any other name
// (also for another spelling of the number, which the list would not read).
bool user_sentence_number(const wxString& name, long& n);
// An entry name the list reads or may write: it starts with "UserSentence" in any
// case (names are compared as the configuration compares them).
bool is_user_sentence_entry(const wxString& name);

class UserSentences {
public:
    explicit UserSentences(wxConfigBase* config) : m_config(config) {}

    void SetLanguage(const language_t* language);
    const language_t* Language() const { return m_language; }

    // The rows shown: the stored count, at most kMaxUserSentences.
    long Count() const;
    // The stored count (0 when missing, unreadable or negative; without a language 0).
    long StoredCount() const;
    // True when the list shows as many rows as it can: Add stores nothing more.
    bool IsFull() const { return StoredCount() >= kMaxUserSentences; }
    // Checks and normalises `text`; appends it and returns true, or returns false
    // and stores nothing. Refuses when no language is set or the list is full.
    bool AddSentence(const wxString& text);
    // "#%03d:" then " (%03d) text" per valid number of the stored value of row `row`.
    wxString RowText(long row) const;
    // Sample numbers (1-based, within SampleCount) that row `row` plays.
    std::vector<long> PlayNumbers(long row) const;
    // Deletes the given rows and renumbers every later stored sentence, shown or not;
    // returns the new number of rows shown. Entries above the new count stay, hidden.
    long DeleteRows(const std::set<long>& rows);

    // The normalised form of a sentence text for a language of `sampleCount`
    // samples, or false when the text is refused; `why` (may be null) then says why
    // in a few words for the status line.
    static bool Normalise(const wxString& text, long sampleCount, wxString& out, wxString* why = nullptr);

private:
    wxString Key(long n) const;  // group prefix + "UserSentence_%03d"
    wxConfigBase* m_config;
    const language_t* m_language = nullptr;
    wxString m_prefix;
};
