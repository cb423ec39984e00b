// The sample texts of a language: one text per sample, most of them usually empty.
// Only the texts given take memory, so a configuration claiming 65536 samples
// costs nothing for the texts it does not give; languages whose texts come from
// the same group share them until one of them changes a text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>
#include <wx/string.h>

class SampleTexts {
public:
    // Given texts by 0-based index, ascending, no index twice.
    using Table = std::vector<std::pair<uint32_t, wxString>>;

    SampleTexts() = default;
    // `count` texts, those of `table` below `count` given, the rest empty.
    SampleTexts(size_t count, std::shared_ptr<const Table> table);

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Text `i`; empty when it was not given or `i` is past the end.
    const wxString& operator[](size_t i) const;

    // n empty texts: the old ones go.
    void assign(size_t n);
    // Keeps the texts below n; new ones are empty.
    void resize(size_t n);
    void push_back(const wxString& text);
    // Sets text `i` (below size()).
    void set(size_t i, const wxString& text);

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = wxString;
        using difference_type = std::ptrdiff_t;
        using pointer = const wxString*;
        using reference = const wxString&;
        const_iterator(const SampleTexts* texts, size_t i) : m_texts(texts), m_i(i) {}
        const wxString& operator*() const { return (*m_texts)[m_i]; }
        const_iterator& operator++() { ++m_i; return *this; }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }
    private:
        const SampleTexts* m_texts;
        size_t m_i;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }

    friend bool operator==(const SampleTexts& a, const SampleTexts& b);
    friend bool operator!=(const SampleTexts& a, const SampleTexts& b) { return !(a == b); }
    friend bool operator==(const SampleTexts& a, const std::vector<wxString>& b);

private:
    Table& Writable();

    size_t m_size = 0;
    std::shared_ptr<const Table> m_table;  // may hold indices at or past m_size: not shown
};
