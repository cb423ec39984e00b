/*
 * Stores a language's sample texts sparsely: a logical size plus a sorted table of the given
 * texts, which copies can share. Reads find an index by binary search and fall back to one static
 * empty string. Every write goes through Writable, which first copies a shared or missing table,
 * so the other holders never see the change.
 */
#include "lang/sample_texts.h"

#include <algorithm>

namespace {

// One shared empty string, so operator[] can return a reference for a text that was not given.
const wxString& no_text() {
    static const wxString empty;
    return empty;
}

bool index_less(const std::pair<uint32_t, wxString>& e, size_t i) { return e.first < i; }

}  // namespace

SampleTexts::SampleTexts(size_t count, std::shared_ptr<const Table> table)
    : m_size(count), m_table(std::move(table)) {}

const wxString& SampleTexts::operator[](size_t i) const {
    if (!m_table || i >= m_size) return no_text();
    const auto it = std::lower_bound(m_table->begin(), m_table->end(), i, index_less);
    return it != m_table->end() && it->first == i ? it->second : no_text();
}

void SampleTexts::assign(size_t n) {
    m_size = n;
    m_table.reset();
}

void SampleTexts::resize(size_t n) {
    if (n < m_size && m_table) {
        Table& t = Writable();
        t.erase(std::lower_bound(t.begin(), t.end(), n, index_less), t.end());
    }
    m_size = n;
}

void SampleTexts::push_back(const wxString& text) {
    ++m_size;
    set(m_size - 1, text);
}

// An index at or past the size is ignored. Otherwise an existing entry is replaced, or a new one
// is inserted at its sorted place, so the table stays ascending with no duplicates.
void SampleTexts::set(size_t i, const wxString& text) {
    if (i >= m_size) return;
    Table& t = Writable();
    const auto it = std::lower_bound(t.begin(), t.end(), i, index_less);
    if (it != t.end() && it->first == i)
        it->second = text;
    else
        t.emplace(it, uint32_t(i), text);
}

SampleTexts::Table& SampleTexts::Writable() {
    // Copy on write: a table shared with another language stays as it is.
    if (!m_table || m_table.use_count() > 1) {
        auto own = std::make_shared<Table>();
        if (m_table)
            for (const auto& e : *m_table)
                if (e.first < m_size) own->push_back(e);
        m_table = own;
    }
    return const_cast<Table&>(*m_table);
}

bool operator==(const SampleTexts& a, const SampleTexts& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool operator==(const SampleTexts& a, const std::vector<wxString>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}
