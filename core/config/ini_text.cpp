#include "config/ini_text.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

struct IniText::Group {
    struct Entry {
        std::wstring folded;
        std::wstring value;
        bool immutable = false;
    };
    // Small groups are searched in turn; a hash index is made past this many names.
    static constexpr size_t kIndexFrom = 16;

    wxString name;
    std::vector<Group*> children;                      // in order of creation
    std::vector<std::wstring> childNames;              // folded, beside `children`
    std::unordered_map<std::wstring, Group*> byName;   // folded name (many children)
    std::vector<Entry> entries;                        // in order of creation
    std::unordered_map<std::wstring, size_t> index;    // folded name, while no name repeats (large groups)
    // Once two entries share a name (only "!name" after "name" does that),
    // wxFileConfig's sorted array decides which one a read finds: it is kept then.
    std::vector<size_t> sorted;
    bool repeated = false;

    const Entry* FindEntry(const std::wstring& folded) const;
    // A new entry for the line's key, given folded; a leading "!" makes it one
    // that later lines cannot change, and is not part of its name.
    Entry* AddEntry(std::wstring foldedKey);
};

namespace {

constexpr wchar_t kSeparator = L'/';
constexpr wchar_t kImmutablePrefix = L'!';

bool is_space(wchar_t c) { return std::iswspace(wint_t(c)) != 0; }
// What wxString::Trim removes.
bool is_trimmed_space(wchar_t c) { return c < 127 && std::iswspace(wint_t(c)) != 0; }

// A backslash takes the next character as it is (and a trailing one is dropped).
wxString filter_in_entry_name(const wxString& s) {
    wxString out;
    out.reserve(s.length());
    for (wxString::const_iterator it = s.begin(); it != s.end(); ++it) {
        if (*it == '\\' && ++it == s.end()) break;
        out += *it;
    }
    return out;
}

// Values: "\n", "\r", "\t", "\\" and "\"" are escapes (any other escaped character
// is dropped); a value starting with a quote loses its quotes.
std::wstring filter_in_value(const wchar_t* p, const wchar_t* end) {
    std::wstring out;
    if (p == end) return out;
    out.reserve(size_t(end - p));
    const bool quoted = *p == L'"';
    if (quoted) ++p;
    for (; p != end; ++p) {
        if (*p == L'\\') {
            if (++p == end) break;
            switch (*p) {
                case L'n': out += L'\n'; break;
                case L'r': out += L'\r'; break;
                case L't': out += L'\t'; break;
                case L'\\': out += L'\\'; break;
                case L'"': out += L'"'; break;
                default: break;
            }
        } else if (*p != L'"' || !quoted) {
            out += *p;
        }
    }
    return out;
}

// wxSplitPath: "/" separates, empty parts are skipped, ".." goes up one level
// (not above the root), and a "." part is dropped but its dot stays in front of
// the next part, as wxWidgets does.
bool is_dots(const wxString& s, size_t n) {
    if (s.length() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (s[i] != L'.') return false;
    return true;
}

std::vector<wxString> split_path(const wxString& path) {
    std::vector<wxString> parts;
    wxString current;
    for (wxString::const_iterator it = path.begin();; ++it) {
        const bool end = it == path.end();
        if (end || *it == kSeparator) {
            if (is_dots(current, 1)) {
            } else if (is_dots(current, 2)) {
                if (!parts.empty()) parts.pop_back();
                current.clear();
            } else if (!current.empty()) {
                parts.push_back(current);
                current.clear();
            }
            if (end) break;
        } else {
            current += *it;
        }
    }
    return parts;
}

}  // namespace

std::wstring IniText::Fold(const wxString& name) {
    const std::wstring& text = name.ToStdWstring();
    return Fold(text.data(), text.data() + text.size());
}

std::wstring IniText::Fold(const wchar_t* begin, const wchar_t* end) {
    std::wstring folded(begin, end);
    for (wchar_t& c : folded) c = wchar_t(std::towlower(wint_t(c)));
    return folded;
}

const IniText::Group::Entry* IniText::Group::FindEntry(const std::wstring& folded) const {
    if (!repeated) {
        if (entries.size() <= kIndexFrom) {
            for (const Entry& e : entries)
                if (e.folded == folded) return &e;
            return nullptr;
        }
        const auto it = index.find(folded);
        return it == index.end() ? nullptr : &entries[it->second];
    }
    // wxFileConfigGroup::FindEntry: a binary search that stops at the first equal name.
    size_t lo = 0, hi = sorted.size();
    while (lo < hi) {
        const size_t i = (lo + hi) / 2;
        const int res = entries[sorted[i]].folded.compare(folded);
        if (res > 0)
            hi = i;
        else if (res < 0)
            lo = i + 1;
        else
            return &entries[sorted[i]];
    }
    return nullptr;
}

IniText::Group::Entry* IniText::Group::AddEntry(std::wstring foldedKey) {
    Entry e;
    e.immutable = !foldedKey.empty() && foldedKey[0] == kImmutablePrefix;
    if (e.immutable) foldedKey.erase(0, 1);
    e.folded = std::move(foldedKey);
    const size_t at = entries.size();
    if (!repeated && FindEntry(e.folded)) {
        // The names so far are distinct, so their sorted order is the array's.
        repeated = true;
        sorted.resize(entries.size());
        for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = i;
        std::sort(sorted.begin(), sorted.end(),
                  [this](size_t a, size_t b) { return entries[a].folded < entries[b].folded; });
        std::unordered_map<std::wstring, size_t>().swap(index);
    }
    if (entries.empty()) entries.reserve(8);
    entries.push_back(std::move(e));
    if (!repeated) {
        if (entries.size() == kIndexFrom + 1) {
            for (size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].folded, i);
        } else if (entries.size() > kIndexFrom + 1) {
            index.emplace(entries.back().folded, at);
        }
        return &entries.back();
    }
    // wxSortedArray::Add: in front of every equal name (std::lower_bound).
    const std::wstring& folded = entries.back().folded;
    const auto pos = std::lower_bound(sorted.begin(), sorted.end(), folded,
                                      [this](size_t e, const std::wstring& f) { return entries[e].folded < f; });
    const size_t lo = size_t(pos - sorted.begin());
    sorted.insert(sorted.begin() + std::ptrdiff_t(lo), at);
    return &entries.back();
}

IniText::IniText(const char* data, size_t size) {
    m_groups.push_back(std::make_unique<Group>());
    if (const void* zero = std::memchr(data, 0, size)) size = size_t(static_cast<const char*>(zero) - data);
    std::wstring text(size, L'\0');
    for (size_t i = 0; i < size; ++i) text[i] = wchar_t(static_cast<unsigned char>(data[i]));
    Parse(text);
}

IniText::~IniText() = default;

IniText::Group* IniText::FindChild(const Group& parent, const std::wstring& folded) {
    if (parent.children.size() <= kChildIndexFrom) {
        for (size_t i = 0; i < parent.children.size(); ++i)
            if (parent.childNames[i] == folded) return parent.children[i];
        return nullptr;
    }
    const auto it = parent.byName.find(folded);
    return it == parent.byName.end() ? nullptr : it->second;
}

IniText::Group& IniText::AddChild(Group& parent, const wxString& name) {
    std::wstring folded = Fold(name);
    if (Group* g = FindChild(parent, folded)) return *g;
    m_groups.push_back(std::make_unique<Group>());
    Group* g = m_groups.back().get();
    g->name = name;
    parent.children.push_back(g);
    parent.childNames.push_back(folded);
    if (parent.children.size() == kChildIndexFrom + 1) {
        for (size_t i = 0; i < parent.children.size(); ++i) parent.byName.emplace(parent.childNames[i], parent.children[i]);
    } else if (parent.children.size() > kChildIndexFrom + 1) {
        parent.byName.emplace(std::move(folded), g);
    }
    return *g;
}

IniText::Group* IniText::Walk(const std::vector<wxString>& parts, bool create) {
    Group* g = m_groups[0].get();
    for (const wxString& part : parts) {
        if (create) {
            g = &AddChild(*g, part);
            continue;
        }
        g = FindChild(*g, Fold(part));
        if (!g) return nullptr;
    }
    return g;
}

const IniText::Group* IniText::Child(const Group& parent, const wxString& name) const {
    return FindChild(parent, Fold(name));
}

const IniText::Group* IniText::Find(const wxString& path) const {
    return const_cast<IniText*>(this)->Walk(split_path(path), false);
}

void IniText::Parse(const std::wstring& text) {
    // Line breaks: "\n", "\r\n" and a lone "\r".
    Group* current = m_groups[0].get();
    std::wstring line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        line.assign(text, start, end - start);
        ParseLine(line.c_str(), current);
        if (end == text.size()) break;
        start = end + 1;
        if (text[end] == L'\r' && start < text.size() && text[start] == L'\n') ++start;
    }
}

void IniText::ParseLine(const wchar_t* p, Group*& current) {
    while (is_space(*p)) ++p;
    if (*p == L'\0' || *p == L';' || *p == L'#') return;

    if (*p == L'[') {
        const wchar_t* end = p;
        while (*++end != L']') {
            if (*end == L'\\') ++end;  // an escaped "]" does not close the name
            if (*end == L'\0') break;
        }
        if (*end != L']') return;  // wxFileConfig skips the line
        // The group line names an absolute path; what follows the "]" is ignored.
        const wxString raw(p + 1, size_t(end - p - 1));
        const wxString name = raw.find('\\') == wxString::npos ? raw : filter_in_entry_name(raw);
        current = Walk(split_path(wxString(kSeparator) + name), true);
        return;
    }

    const wchar_t* end = p;
    bool escaped = false;
    while (*end && *end != L'=') {
        if (*end == L'\\') {
            escaped = true;
            if (!*++end) break;
        }
        ++end;
    }
    if (*end != L'=') return;  // no "=": wxFileConfig skips the line
    std::wstring folded;
    if (escaped) {
        wxString rawKey(p, size_t(end - p));
        folded = Fold(filter_in_entry_name(rawKey.Trim()));
    } else {
        // No escapes: the key is the text up to the "=", trimmed as wxString::Trim trims.
        const wchar_t* keyEnd = end;
        while (keyEnd > p && is_trimmed_space(keyEnd[-1])) --keyEnd;
        folded = Fold(p, keyEnd);
    }
    ++end;

    Group::Entry* entry = const_cast<Group::Entry*>(current->FindEntry(folded));
    if (!entry) {
        entry = current->AddEntry(std::move(folded));
    } else if (entry->immutable) {
        return;  // a later line cannot change a "!" entry
    }
    while (is_space(*end)) ++end;
    entry->value = filter_in_value(end, end + std::wcslen(end));
}

const IniText::Group* IniText::GroupOfKey(const wxString& current, const wxString& key, wxString& name) const {
    // wxConfigPathChanger: what precedes the last "/" is a path, relative to the
    // current one unless it starts with "/"; "/name" is in the root.
    wxString path = key.BeforeLast(kSeparator, &name);
    if (path.empty() && !key.empty() && key[0] == kSeparator) path = wxString(kSeparator);
    if (path.empty()) return Find(current);
    if (path[0] == kSeparator) return Find(path);
    return Find(current + kSeparator + path);
}

bool IniText::Read(const wxString& current, const wxString& key, wxString& value) const {
    wxString name;
    const Group* g = GroupOfKey(current, key, name);
    return g && ReadEntry(*g, Fold(name), value);
}

bool IniText::ReadEntry(const Group& group, const std::wstring& folded, wxString& value) const {
    const Group::Entry* e = group.FindEntry(folded);
    if (!e) return false;
    value = wxString(e->value);
    return true;
}

std::vector<wxString> IniText::Subgroups(const Group& group) const {
    std::vector<wxString> names;
    names.reserve(group.children.size());
    for (const Group* g : group.children) names.push_back(g->name);
    return names;
}

void IniText::ForEachName(const Group& group,
                          const std::function<void(const std::wstring& folded, const wxString& value)>& visit) const {
    if (!group.repeated) {
        for (const Group::Entry& e : group.entries) visit(e.folded, wxString(e.value));
        return;
    }
    std::unordered_map<std::wstring, bool> seen;
    for (const Group::Entry& e : group.entries)
        if (seen.emplace(e.folded, true).second) visit(e.folded, wxString(group.FindEntry(e.folded)->value));
}
