// The language catalogue: what Tembrix knows about each voice language.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <wx/string.h>

#include "lang/sample_texts.h"

class IniText;

// Sentences address samples by 16-bit index, so no voice uses more samples than
// this. A configured "SampleCount" above it counts as unreadable: nothing is sized by it.
constexpr long kMaxSampleCount = 65536;

// One language description. Plain record, owned by the catalogue for the whole run.
struct language_t {
    wxString key;                        // group name under "Languages", e.g. "de", "en_gb_2"
    wxString Name = "No long name";
    int32_t SampleCount = 0;             // never negative; also the size of sample_texts
    int32_t HeaderSize = 0;
    int32_t Tatoo = 0;
    int32_t LangId = 0;
    SampleTexts sample_texts;            // text of sample number n is entry n - 1

    // Text of 0-based sample index `index`; empty when there is none.
    wxString SampleText(long index) const;
};

// The catalogue's list: insertion order, owns its records, pointers stay valid
// for the list's lifetime (records are never removed or moved).
class language_list_t {
public:
    using Records = std::vector<std::unique_ptr<language_t>>;

    size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    language_t* at(size_t i) const { return m_records.at(i).get(); }
    // The record whose key equals `key` exactly (case-sensitive), or null. Constant time.
    language_t* find(const wxString& key) const;
    // Appends a fresh record with the given key and returns it.
    language_t* append(const wxString& key);
    // Room for `n` records in all.
    void reserve(size_t n);

    class const_iterator {
    public:
        explicit const_iterator(Records::const_iterator it) : m_it(it) {}
        language_t* operator*() const { return m_it->get(); }
        const_iterator& operator++() { ++m_it; return *this; }
        bool operator!=(const const_iterator& o) const { return m_it != o.m_it; }
        bool operator==(const const_iterator& o) const { return m_it == o.m_it; }
    private:
        Records::const_iterator m_it;
    };
    const_iterator begin() const { return const_iterator(m_records.begin()); }
    const_iterator end() const { return const_iterator(m_records.end()); }

private:
    struct KeyHash {
        size_t operator()(const wxString& s) const;
    };
    Records m_records;
    std::unordered_map<wxString, language_t*, KeyHash> m_byKey;
};

// The process-wide catalogue, filled at start-up and only read afterwards.
extern language_list_t g_languages;

// Merges every language group of a configuration into `catalogue`, with the result
// of wxConfigBase reads of that configuration from /Languages: the groups in
// case-insensitive order of their names, "Samples" followed one step. Time and
// memory follow the text, never a count that it claims.
void load_languages(language_list_t& catalogue, const IniText& config);
// The same from the configuration's ISO-8859-1 text.
void load_languages(language_list_t& catalogue, const char* text, size_t size);
void load_languages(language_list_t& catalogue, std::string&& text);
