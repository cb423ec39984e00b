#include "lang/language.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "io/ini_text.h"

language_list_t g_languages;

wxString language_t::SampleText(long index) const {
    if (index < 0 || size_t(index) >= sample_texts.size()) return wxString();
    return sample_texts[size_t(index)];
}

size_t language_list_t::KeyHash::operator()(const wxString& s) const {
    return std::hash<std::wstring_view>()(std::wstring_view(s.wc_str(), s.length()));
}

language_t* language_list_t::find(const wxString& key) const {
    const auto it = m_byKey.find(key);
    return it == m_byKey.end() ? nullptr : it->second;
}

void language_list_t::reserve(size_t n) {
    m_records.reserve(n);
    m_byKey.reserve(n);
}

language_t* language_list_t::append(const wxString& key) {
    m_records.push_back(std::make_unique<language_t>());
    m_records.back()->key = key;
    m_byKey.emplace(key, m_records.back().get());
    return m_records.back().get();
}

namespace {

constexpr const char kLanguagesPath[] = "/Languages";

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

// The entry names the loader reads, folded once as the configuration compares them.
struct Keys {
    std::wstring name = IniText::Fold("Name"), langId = IniText::Fold("LangId"),
                 headerSize = IniText::Fold("HeaderSize"), tatoo = IniText::Fold("Tatoo"),
                 samples = IniText::Fold("Samples"), sampleCount = IniText::Fold("SampleCount");
};

// An integer read as wxConfigBase::Read(key, long*) reads it.
bool read_long(const IniText& config, const IniText::Group* group, const std::wstring& key, long& v) {
    return group && config.ReadLong(*group, key, v);
}

// An integer entry that fits the record's 32-bit field; anything else counts as
// unreadable and leaves the field as it was.
bool read_int32(const IniText& config, const IniText::Group* group, const std::wstring& key, int32_t& field) {
    long v = 0;
    if (!read_long(config, group, key, v) || v < INT32_MIN || v > INT32_MAX) return false;
    field = int32_t(v);
    return true;
}

// The stamp is a 32-bit header field: values from 2^31 up give the same 32 bits
// as their negative form.
bool read_tatoo(const IniText& config, const IniText::Group* group, const std::wstring& key, int32_t& field) {
    long v = 0;
    if (!read_long(config, group, key, v) || v < INT32_MIN || v > long(UINT32_MAX)) return false;
    field = int32_t(uint32_t(v));
    return true;
}

// The 1-based sample number that the entry name "sample_%03d" stands for (compared
// as the configuration compares names); 0 for any other name and for numbers no voice has.
long sample_number(const IniText& config, std::string_view name) {
    static const wchar_t kPrefix[] = L"sample_";
    constexpr size_t kPrefixLength = sizeof kPrefix / sizeof kPrefix[0] - 1;
    if (name.size() < kPrefixLength + 3) return 0;
    for (size_t i = 0; i < kPrefixLength; ++i)
        if (config.FoldChar(name[i]) != kPrefix[i]) return 0;
    const size_t digits = name.size() - kPrefixLength;
    // "%03d": three digits, or more without a leading zero.
    if (digits > 5 || (digits > 3 && config.FoldChar(name[kPrefixLength]) == L'0')) return 0;
    long n = 0;
    for (size_t i = kPrefixLength; i < name.size(); ++i) {
        const wchar_t c = config.FoldChar(name[i]);
        if (c < L'0' || c > L'9') return 0;
        n = n * 10 + (c - L'0');
    }
    return n <= kMaxSampleCount ? n : 0;
}

// The texts a group gives ("Sample_%03d" entries), built once per group however
// many languages take their texts from it. Costs its entries, not a claimed count.
class TextTables {
public:
    TextTables(const IniText& config, size_t groups) : m_config(config) { m_tables.reserve(groups); }

    std::shared_ptr<const SampleTexts::Table> Of(const IniText::Group& group) {
        auto& slot = m_tables[&group];
        if (slot) return slot;
        auto table = std::make_shared<SampleTexts::Table>();
        m_config.ForEachEntry(group, [&](std::string_view name, std::string_view value) {
            if (const long n = sample_number(m_config, name)) table->emplace_back(uint32_t(n - 1), IniText::Text(value));
        });
        std::sort(table->begin(), table->end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        slot = table;
        return slot;
    }

private:
    const IniText& m_config;
    std::unordered_map<const IniText::Group*, std::shared_ptr<const SampleTexts::Table>> m_tables;
};

void load_group(language_list_t& catalogue, const IniText& config, const Keys& keys, TextTables& tables,
                const wxString& group, const IniText::Group* own) {
    language_t* lang = catalogue.find(group);
    if (!lang) lang = catalogue.append(group);

    // "<group>/Name" and the others are read in the group itself.
    if (own) config.ReadEntry(*own, keys.name, lang->Name);
    read_int32(config, own, keys.langId, lang->LangId);
    read_int32(config, own, keys.headerSize, lang->HeaderSize);
    read_tatoo(config, own, keys.tatoo, lang->Tatoo);

    // One step only, and inside this configuration: the alias's own "Samples" is not followed.
    // "<alias>/SampleCount" and every "<alias>/Sample_%03d" lie in the group that the
    // path "<alias>" reaches from /Languages.
    const IniText::Group* texts = own;
    wxString alias;
    if (own && config.ReadEntry(*own, keys.samples, alias)) {
        wxString name;
        texts = config.GroupOfKey(kLanguagesPath, alias + "/SampleCount", name);
    }

    long n = 0;
    if (read_long(config, texts, keys.sampleCount, n)) {
        if (n < 0) n = 0;
        if (n <= kMaxSampleCount && n != lang->SampleCount) {
            // The old texts go; the new ones are those the group gives.
            lang->SampleCount = int32_t(n);
            lang->sample_texts = texts ? SampleTexts(size_t(n), tables.Of(*texts)) : SampleTexts(size_t(n), nullptr);
            return;
        }
    }
    // The same count: the texts the group gives replace single texts.
    if (!texts || lang->SampleCount == 0) return;
    for (const auto& [index, text] : *tables.Of(*texts)) {
        if (index >= uint32_t(lang->SampleCount)) break;
        lang->sample_texts.set(index, text);
    }
}

}  // namespace

void load_languages(language_list_t& catalogue, const IniText& config) {
    const IniText::Group* languages = config.Find(kLanguagesPath);
    if (!languages) return;
    const std::vector<const IniText::Group*> subgroups = config.Subgroups(*languages);
    std::vector<std::pair<wxString, const IniText::Group*>> groups;
    groups.reserve(subgroups.size());
    for (const IniText::Group* g : subgroups) groups.emplace_back(config.NameOf(*g), g);
    catalogue.reserve(catalogue.size() + groups.size());
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return group_less(a.first, b.first); });
    TextTables tables(config, groups.size());
    const Keys keys;
    for (const auto& [name, g] : groups) load_group(catalogue, config, keys, tables, name, g);
}

void load_languages(language_list_t& catalogue, const char* text, size_t size) {
    const IniText config(text, size);
    load_languages(catalogue, config);
}

void load_languages(language_list_t& catalogue, std::string&& text) {
    const IniText config(std::move(text));
    load_languages(catalogue, config);
}
