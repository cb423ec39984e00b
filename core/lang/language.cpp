#include "lang/language.h"

#include <algorithm>
#include <climits>
#include <wx/confbase.h>

language_list_t g_languages;

wxString language_t::SampleText(long index) const {
    if (index < 0 || size_t(index) >= sample_texts.size()) return wxString();
    return sample_texts[size_t(index)];
}

language_t* language_list_t::find(const wxString& key) const {
    for (const auto& r : m_records)
        if (r->key == key) return r.get();
    return nullptr;
}

language_t* language_list_t::append(const wxString& key) {
    m_records.push_back(std::make_unique<language_t>());
    m_records.back()->key = key;
    return m_records.back().get();
}

namespace {

// Configuration text is ISO-8859-1, so folding A-Z and the Latin-1 capitals is
// the whole of lower-casing; it keeps the order independent of the C locale.
wxUniChar::value_type fold(wxUniChar::value_type c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

// Case-insensitive with letters folded to lower case: "_" sorts before any letter.
bool group_less(const wxString& a, const wxString& b) {
    const size_t n = std::min(a.length(), b.length());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = fold(a[i].GetValue()), cb = fold(b[i].GetValue());
        if (ca != cb) return ca < cb;
    }
    if (a.length() != b.length()) return a.length() < b.length();
    return a < b;  // only case differs: a fixed order all the same
}

// An integer entry that fits the record's 32-bit field; anything else counts as
// unreadable and leaves the field as it was.
bool read_int32(const wxConfigBase& config, const wxString& key, int32_t& field) {
    long v = 0;
    if (!config.Read(key, &v) || v < INT32_MIN || v > INT32_MAX) return false;
    field = int32_t(v);
    return true;
}

// The stamp is a 32-bit header field: values from 2^31 up give the same 32 bits
// as their negative form.
bool read_tatoo(const wxConfigBase& config, const wxString& key, int32_t& field) {
    long v = 0;
    if (!config.Read(key, &v) || v < INT32_MIN || v > long(UINT32_MAX)) return false;
    field = int32_t(uint32_t(v));
    return true;
}

void load_group(language_list_t& catalogue, const wxConfigBase& config, const wxString& group) {
    language_t* lang = catalogue.find(group);
    if (!lang) lang = catalogue.append(group);

    wxString prefix = group + "/";
    config.Read(prefix + "Name", &lang->Name);
    read_int32(config, prefix + "LangId", lang->LangId);
    read_int32(config, prefix + "HeaderSize", lang->HeaderSize);
    read_tatoo(config, prefix + "Tatoo", lang->Tatoo);

    // One step only, and inside this configuration: the alias's own "Samples" is not followed.
    wxString alias;
    if (config.Read(prefix + "Samples", &alias)) prefix = alias + "/";

    long n = 0;
    if (config.Read(prefix + "SampleCount", &n)) {
        if (n < 0) n = 0;
        if (n <= kMaxSampleCount && n != lang->SampleCount) {
            lang->SampleCount = int32_t(n);
            lang->sample_texts.assign(size_t(n), wxString());  // the old texts go
        }
    }
    for (int32_t i = 1; i <= lang->SampleCount; ++i)
        config.Read(prefix + wxString::Format("Sample_%03d", int(i)), &lang->sample_texts[size_t(i - 1)]);
}

}  // namespace

void load_languages(language_list_t& catalogue, wxConfigBase& config) {
    config.SetPath("Languages");

    std::vector<wxString> groups;
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstGroup(name, cookie); more; more = config.GetNextGroup(name, cookie))
        groups.push_back(name);
    std::stable_sort(groups.begin(), groups.end(), group_less);

    for (const wxString& g : groups) load_group(catalogue, config, g);
}
