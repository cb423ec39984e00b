/*
 * Parses a config.ini text once into a tree of groups with their entries, then answers reads the
 * way wxFileConfig would. The constructor cuts the text at its first zero byte and runs Parse,
 * which splits lines and hands each to ParseLine. ParseLine makes groups through MakePath and
 * AddChild, and entries through FindEntry and AddEntry. Names and values are spans of the text, or
 * of the pool when unescaping changed them. Child groups are found through one open-addressing
 * index keyed by parent and folded name; a group's entries are scanned while few, indexed past
 * kIndexFrom, and kept in a sorted array once a "!" name repeats, so lookups then follow
 * wxFileConfig's binary search.
 */
#include "io/ini_text.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <cstring>
#include <cwctype>

#include "io/ini_syntax.h"

using namespace ini_syntax;

namespace {

constexpr uint32_t kNone = UINT32_MAX;

// A string's characters as bytes of the text; characters ISO-8859-1 does not hold
// become a zero byte, which no name of the text contains.
std::string latin1_of(const wxString& s) {
    std::string out;
    out.reserve(s.length());
    for (wxString::const_iterator it = s.begin(); it != s.end(); ++it) {
        const auto c = (*it).GetValue();
        // A character above 0xFF, or a real zero, becomes a zero byte. The text is cut at its
        // first zero, so no stored name holds one, and a path containing such a character finds no
        // group.
        out += c > 0xFF || c == 0 ? '\0' : char(c);
    }
    return out;
}

}  // namespace

struct IniText::Group {
    Span name;
    uint32_t parent = kNone;
    uint32_t hash = 0;  // of (parent, folded name)
    // Children form a singly linked list in the order they were made, so Subgroups returns them in
    // order of appearance.
    uint32_t firstChild = kNone, lastChild = kNone, nextSibling = kNone;
    uint32_t firstEntry = kNone, lastEntry = kNone;
    // Decides whether FindEntry scans the list or probes m_entryIndex.
    uint32_t entryCount = 0;
    // Set once a "!" entry meets a name already in the group; from then on m_sorted holds the
    // group's entries and lookups use the sorted path.
    bool repeated = false;
};

struct IniText::Entry {
    Span name;   // without a leading "!"
    Span value;
    uint32_t group = kNone;
    uint32_t next = kNone;  // the group's next entry
    uint32_t hash = 0;      // of (group, folded name)
    bool immutable = false;
};

// Folds with std::towlower, character by character.
std::wstring IniText::Fold(const wxString& name) {
    std::wstring folded = name.ToStdWstring();
    for (wchar_t& c : folded) c = wchar_t(std::towlower(wint_t(c)));
    return folded;
}

// Strings of up to 64 bytes are widened in a stack buffer; longer ones, such as a 100-byte value,
// use the heap string.
wxString IniText::Text(std::string_view latin1) {
    // ISO-8859-1 bytes are the first 256 code points: each widens as it is.
    wchar_t small[64];
    std::wstring large;
    wchar_t* wide = small;
    if (latin1.size() > std::size(small)) {
        large.resize(latin1.size());
        wide = &large[0];
    }
    // The unsigned cast keeps byte 0xE9 as U+00E9 instead of a negative wchar_t.
    for (size_t i = 0; i < latin1.size(); ++i) wide[i] = wchar_t(static_cast<unsigned char>(latin1[i]));
    return wxString(wide, latin1.size());
}

std::string_view IniText::View(Span s) const { return span_view(m_text, m_pool, s); }

IniText::Span IniText::Pool(std::string_view bytes) { return pool_bytes(m_pool, bytes); }

// FNV-1a over the folded characters, seeded with the mixed scope. Because mix(0) is 0, scope + 1
// lets the root's id 0 still change the seed.
uint32_t IniText::Hash(uint32_t scope, const wchar_t* folded, size_t n) const {
    uint32_t h = 2166136261u ^ mix(scope + 1);
    for (size_t i = 0; i < n; ++i) h = (h ^ uint32_t(folded[i])) * 16777619u;
    return mix(h);
}

// The length test comes first, so only names of equal length are compared character by character.
bool IniText::SameName(Span stored, const wchar_t* folded, size_t n) const {
    if (stored.len != n) return false;
    const std::string_view s = View(stored);
    for (size_t i = 0; i < n; ++i)
        if (FoldChar(s[i]) != folded[i]) return false;
    return true;
}

// As std::wstring::compare of the two folded names.
int IniText::CompareNames(Span a, Span b) const {
    const std::string_view x = View(a), y = View(b);
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i) {
        const wchar_t cx = FoldChar(x[i]), cy = FoldChar(y[i]);
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    // On a common prefix the shorter name sorts first: "ab" before "abc".
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

constexpr uint64_t kEmpty = ~uint64_t(0);
// The hash sits in the high half, so Probe compares it before calling the costlier name test.
uint64_t slot_of(uint32_t id, uint32_t hash) { return uint64_t(hash) << 32 | id; }

// Linear probing from hash & mask. Insert keeps the table at most half full, so a free slot is
// always reached and ends a miss. The first slot whose hash and name both match is returned.
template <class Same>
uint32_t IniText::Probe(const Index& index, uint32_t hash, Same same) const {
    if (index.slots.empty()) return kNone;
    const size_t mask = index.slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint64_t slot = index.slots[i];
        if (slot == kEmpty) return kNone;
        if (uint32_t(slot >> 32) == hash && same(uint32_t(slot))) return uint32_t(slot);
    }
}

// No slot is ever removed, so there are no tombstones. The table doubles from 64 slots and stays a
// power of two, so the mask works. Example: 32 used of 64 gives (33)*2 = 66 > 64, so it grows to
// 128 and every slot is re-placed by its stored hash.
void IniText::Insert(Index& index, uint32_t id, uint32_t hash) {
    if ((index.used + 1) * 2 > index.slots.size()) {
        std::vector<uint64_t> old(std::max<size_t>(64, index.slots.size() * 2), kEmpty);
        old.swap(index.slots);
        const size_t mask = index.slots.size() - 1;
        for (const uint64_t moved : old) {
            if (moved == kEmpty) continue;
            size_t i = size_t(moved >> 32) & mask;
            while (index.slots[i] != kEmpty) i = (i + 1) & mask;
            index.slots[i] = moved;
        }
    }
    const size_t mask = index.slots.size() - 1;
    size_t i = hash & mask;
    while (index.slots[i] != kEmpty) i = (i + 1) & mask;
    index.slots[i] = slot_of(id, hash);
    ++index.used;
}

// Hashes of different parents can collide, so the parent is checked as well as the name.
uint32_t IniText::FindChild(uint32_t parent, const wchar_t* folded, size_t n) const {
    const uint32_t hash = Hash(parent, folded, n);
    return Probe(m_childIndex, hash, [&](uint32_t id) {
        const Group& g = m_groups[id];
        return g.parent == parent && SameName(g.name, folded, n);
    });
}

uint32_t IniText::AddChild(uint32_t parent, std::string_view name) {
    // m_folded is a scratch buffer shared by AddChild and ParseLine; its contents are used only
    // before the next call.
    m_folded.resize(name.size());
    for (size_t i = 0; i < name.size(); ++i) m_folded[i] = FoldChar(name[i]);
    // An existing group is returned, so two "[a]" lines feed the same group.
    if (const uint32_t found = FindChild(parent, m_folded.data(), m_folded.size()); found != kNone) return found;
    const uint32_t id = uint32_t(m_groups.size());
    Group g;
    // The name is copied into the pool because it comes from m_partText, which the next path
    // overwrites.
    g.name = Pool(name);
    g.parent = parent;
    g.hash = Hash(parent, m_folded.data(), m_folded.size());
    m_groups.push_back(g);
    Group& p = m_groups[parent];
    if (p.lastChild == kNone)
        p.firstChild = id;
    else
        m_groups[p.lastChild].nextSibling = id;
    p.lastChild = id;
    Insert(m_childIndex, id, g.hash);
    return id;
}

uint32_t IniText::FindEntry(uint32_t group, const wchar_t* folded, size_t n) const {
    const Group& g = m_groups[group];
    if (!g.repeated) {
        const uint32_t hash = Hash(group, folded, n);
        // Small groups are scanned in order, comparing the stored hash before the name.
        if (g.entryCount <= kIndexFrom) {
            for (uint32_t e = g.firstEntry; e != kNone; e = m_entries[e].next)
                if (m_entries[e].hash == hash && SameName(m_entries[e].name, folded, n)) return e;
            return kNone;
        }
        // Larger groups share one index for all groups, so the owner is checked too.
        return Probe(m_entryIndex, hash, [&](uint32_t id) {
            const Entry& e = m_entries[id];
            return e.group == group && SameName(e.name, folded, n);
        });
    }
    // wxFileConfigGroup::FindEntry: a binary search that stops at the first equal name.
    const std::vector<uint32_t>& sorted = m_sorted.at(group);
    size_t lo = 0, hi = sorted.size();
    while (lo < hi) {
        const size_t i = (lo + hi) / 2;
        const std::string_view name = View(m_entries[sorted[i]].name);
        int res = 0;
        const size_t common = std::min(name.size(), n);
        for (size_t k = 0; k < common && res == 0; ++k) {
            const wchar_t c = FoldChar(name[k]);
            if (c != folded[k]) res = c < folded[k] ? -1 : 1;
        }
        if (res == 0 && name.size() != n) res = name.size() < n ? -1 : 1;
        if (res > 0)
            hi = i;
        else if (res < 0)
            lo = i + 1;
        else
            return sorted[i];
    }
    return kNone;
}

uint32_t IniText::AddEntry(uint32_t group, Span name, const wchar_t* folded, size_t n, bool immutable,
                           bool mayRepeat) {
    Group& g = m_groups[group];
    // Only "!" entries pass mayRepeat. The first time one meets an existing name, the group
    // switches to the sorted array.
    if (mayRepeat && !g.repeated && FindEntry(group, folded, n) != kNone) {
        // The names so far are distinct, so their sorted order is the array's.
        g.repeated = true;
        std::vector<uint32_t>& sorted = m_sorted[group];
        for (uint32_t e = g.firstEntry; e != kNone; e = m_entries[e].next) sorted.push_back(e);
        std::sort(sorted.begin(), sorted.end(),
                  [this](uint32_t a, uint32_t b) { return CompareNames(m_entries[a].name, m_entries[b].name) < 0; });
    }
    const uint32_t id = uint32_t(m_entries.size());
    Entry e;
    e.name = name;
    e.group = group;
    e.immutable = immutable;
    e.hash = Hash(group, folded, n);
    m_entries.push_back(e);
    if (g.lastEntry == kNone)
        g.firstEntry = id;
    else
        m_entries[g.lastEntry].next = id;
    g.lastEntry = id;
    ++g.entryCount;
    if (!g.repeated) {
        // When a group first exceeds kIndexFrom entries, all its entries go into the index
        // together; after that, each new one goes in as it is added.
        if (g.entryCount == kIndexFrom + 1) {
            for (uint32_t i = g.firstEntry; i != kNone; i = m_entries[i].next) Insert(m_entryIndex, i, m_entries[i].hash);
        } else if (g.entryCount > kIndexFrom + 1) {
            Insert(m_entryIndex, id, e.hash);
        }
        return id;
    }
    // wxSortedArray::Add: in front of every equal name (std::lower_bound).
    std::vector<uint32_t>& sorted = m_sorted[group];
    // Placed in front of equal names; a repeated group's entries stay out of m_entryIndex.
    const auto pos = std::lower_bound(sorted.begin(), sorted.end(), id, [this](uint32_t a, uint32_t b) {
        return CompareNames(m_entries[a].name, m_entries[b].name) < 0;
    });
    sorted.insert(pos, id);
    return id;
}

// Cut at the given size, at the text limit and at the first zero, before copying.
IniText::IniText(const char* data, size_t size)
    : IniText(std::string(data, std::min({size, kMaxText - 1, size_t(std::find(data, data + size, '\0') - data)}))) {}

IniText::IniText(std::string&& text) : m_text(std::move(text)) {
    for (int c = 0; c < 256; ++c) {
        m_fold[c] = wchar_t(std::towlower(wint_t(c)));
        m_space[c] = std::iswspace(wint_t(c)) != 0;
    }
    // As wxFileConfig does, the text ends at its first zero byte.
    m_text.resize(std::min({m_text.size(), kMaxText - 1, m_text.find('\0')}));
    // Sized once: every entry has a line of its own, and most groups a "[" of their own.
    size_t lines = 1, brackets = 1;
    // Counts line breaks and "[" bytes so that the entry and group arrays are sized once.
    for (const char c : m_text) {
        lines += c == '\n';
        brackets += c == '[';
    }
    m_entries.reserve(lines);
    m_groups.reserve(brackets);
    m_groups.emplace_back();
    Parse();
    // The parse-only scratch buffers are released; reads use local buffers.
    m_folded = std::wstring();
    m_partText = std::string();
    m_parts = {};
}

IniText::~IniText() = default;

// wxSplitPath: "/" separates, empty parts are skipped, ".." goes up one level
// (not above the root), and a "." part is dropped but its dot stays in front of
// the next part, as wxWidgets does. The parts are stretches of `text`.
void IniText::SplitPath(std::string_view path, std::string& text, std::vector<std::pair<size_t, size_t>>& parts) {
    text.clear();
    parts.clear();
    size_t start = 0;  // of the part being read, in `text`
    for (size_t i = 0;; ++i) {
        const bool end = i == path.size();
        if (end || path[i] == kSeparator) {
            // The part read since `start`; bytes of a "." stay in `text` and join the next part.
            const std::string_view current = std::string_view(text).substr(start);
            if (current == ".") {
            } else if (current == "..") {
                // Example: "a/../b" gives text "a", part (0,1); ".." drops that part and trims the
                // ".." bytes; "b" then gives text "ab" and part (1,1), so the result is just "b".
                if (!parts.empty()) parts.pop_back();
                text.resize(start);
            } else if (!current.empty()) {
                parts.emplace_back(start, current.size());
                // An empty part, as from "//", neither adds a part nor moves `start`.
                start = text.size();
            }
            if (end) break;
        } else {
            text += path[i];
        }
    }
}

// Walks down from the root, making each missing level; a path with no parts gives the root.
uint32_t IniText::MakePath(std::string_view path) {
    SplitPath(path, m_partText, m_parts);
    uint32_t g = 0;
    for (const auto& [off, len] : m_parts) g = AddChild(g, std::string_view(m_partText).substr(off, len));
    return g;
}

// Returns null as soon as a level is missing; an empty path returns the root.
const IniText::Group* IniText::Find(const wxString& path) const {
    std::string text;
    std::vector<std::pair<size_t, size_t>> parts;
    SplitPath(latin1_of(path), text, parts);
    uint32_t g = 0;
    std::wstring folded;
    for (const auto& [off, len] : parts) {
        folded.resize(len);
        for (size_t i = 0; i < len; ++i) folded[i] = FoldChar(text[off + i]);
        g = FindChild(g, folded.data(), len);
        if (g == kNone) return nullptr;
    }
    return &m_groups[g];
}

void IniText::Parse() {
    // Line breaks: "\n", "\r\n" and a lone "\r".
    uint32_t current = 0;
    const char* p = m_text.data();
    const char* const end = p + m_text.size();
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf) lf = end;
        // A "\r" is searched for only before the next "\n", so it ends the line there.
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(lf - p)));
        const char* lineEnd = cr ? cr : lf;
        ParseLine(p, lineEnd, current);
        if (lineEnd == end) break;
        p = lineEnd + 1;
        // "\r\n" counts as one break.
        if (*lineEnd == '\r' && p < end && *p == '\n') ++p;
    }
}

void IniText::ParseLine(const char* p, const char* end, uint32_t& current) {
    auto space = [this](char c) { return m_space[static_cast<unsigned char>(c)]; };
    while (p < end && space(*p)) ++p;
    // Blank lines and lines starting with ";" or "#" make nothing.
    if (p == end || *p == ';' || *p == '#') return;

    if (*p == '[') {
        const char* close = p + 1;
        bool closed = false;
        while (close < end) {
            if (*close == ']') {
                closed = true;
                break;
            }
            // A backslash skips the next byte, so "\]" stays part of the name.
            if (*close == '\\' && ++close == end) break;  // an escaped "]" does not close the name
            ++close;
        }
        if (!closed) return;  // wxFileConfig skips the line
        // The group line names an absolute path; what follows the "]" is ignored.
        const std::string_view raw(p + 1, size_t(close - p - 1));
        if (raw.find('\\') == std::string_view::npos) {
            current = MakePath(raw);
        } else {
            std::string name;
            filter_in_entry_name(raw, name);
            current = MakePath(name);
        }
        return;
    }

    const char* eq = p;
    bool escaped = false;
    // A backslash-escaped "=" does not end the key, and any escape sends the key through
    // filter_in_entry_name.
    while (eq < end && *eq != '=') {
        if (*eq == '\\') {
            escaped = true;
            if (++eq == end) break;
        }
        ++eq;
    }
    if (eq == end || *eq != '=') return;  // no "=": wxFileConfig skips the line
    // The key is the text up to the "=", trimmed as wxString::Trim trims, then unescaped.
    const char* keyEnd = eq;
    while (keyEnd > p && is_trimmed_space(static_cast<unsigned char>(keyEnd[-1]))) --keyEnd;
    Span name;
    std::string filtered;
    if (escaped) {
        filter_in_entry_name(std::string_view(p, size_t(keyEnd - p)), filtered);
    } else {
        // An unescaped key is a span of the text, so nothing is copied.
        name.off = uint32_t(p - m_text.data());
        name.len = uint32_t(keyEnd - p);
    }
    const std::string_view key = escaped ? std::string_view(filtered) : View(name);
    m_folded.resize(key.size());
    for (size_t i = 0; i < key.size(); ++i) m_folded[i] = FoldChar(key[i]);

    // The lookup uses the key with any "!". After "!a=1", a line "a=2" finds the immutable "a" and
    // is ignored. After "a=1", a line "!a=2" finds no "!a", so it makes a second, immutable "a"
    // and the group becomes repeated.
    uint32_t entry = FindEntry(current, m_folded.data(), m_folded.size());
    if (entry == kNone) {
        // A leading "!" makes an entry that later lines cannot change; it is not part of its name.
        const bool immutable = !key.empty() && key[0] == kImmutablePrefix;
        const size_t skip = immutable ? 1 : 0;
        if (escaped) {
            name = Pool(key.substr(skip));
        } else {
            name.off += uint32_t(skip);
            name.len -= uint32_t(skip);
        }
        entry = AddEntry(current, name, m_folded.data() + skip, m_folded.size() - skip, immutable, immutable);
    } else if (m_entries[entry].immutable) {
        return;  // a later line cannot change a "!" entry
    }
    // For an existing ordinary entry, the later line's value replaces the earlier one.
    const char* value = eq + 1;
    while (value < end && space(*value)) ++value;
    Span& stored = m_entries[entry].value;
    if (value == end) {
        // A missing value reads as an empty string.
        stored = Span();
    } else if (*value != '"' && !std::memchr(value, '\\', size_t(end - value))) {
        stored.off = uint32_t(value - m_text.data());
        stored.len = uint32_t(end - value);
    } else {
        filter_in_value(value, end, filtered);
        stored = Pool(filtered);
    }
}

// Examples: with current "/x", key "a/b" looks in "/x/a" for "b", "/k" looks in the root, and "k"
// looks in "/x".
const IniText::Group* IniText::GroupOfKey(const wxString& current, const wxString& key, wxString& name) const {
    // wxConfigPathChanger: what precedes the last "/" is a path, relative to the
    // current one unless it starts with "/"; "/name" is in the root.
    wxString path = key.BeforeLast(kSeparator, &name);
    if (path.empty() && !key.empty() && key[0] == kSeparator) path = wxString(kSeparator);
    if (path.empty()) return Find(current);
    if (path[0] == kSeparator) return Find(path);
    return Find(current + kSeparator + path);
}

bool IniText::ReadEntry(const Group& group, const std::wstring& folded, wxString& value) const {
    // The group's id is its offset in m_groups, so `group` must come from this object.
    const uint32_t e = FindEntry(uint32_t(&group - m_groups.data()), folded.data(), folded.size());
    if (e == kNone) return false;
    value = Text(View(m_entries[e].value));
    return true;
}

bool IniText::ReadLong(const Group& group, const std::wstring& folded, long& value) const {
    const uint32_t e = FindEntry(uint32_t(&group - m_groups.data()), folded.data(), folded.size());
    if (e == kNone) return false;
    std::string_view text = View(m_entries[e].value);
    while (!text.empty() && is_trimmed_space(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // wcstol: leading white space, a sign, then digits, all of it, in range.
    size_t i = 0;
    while (i < text.size() && m_space[static_cast<unsigned char>(text[i])]) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // An empty value or a lone sign is not a number.
    if (i == text.size()) return false;
    unsigned long magnitude = 0;
    // A negative value may reach one more than LONG_MAX in magnitude.
    const unsigned long limit = negative ? 0ul - static_cast<unsigned long>(LONG_MIN) : static_cast<unsigned long>(LONG_MAX);
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        const unsigned digit = unsigned(text[i] - '0');
        // Checks that magnitude * 10 + digit fits within limit without overflowing. With a 64-bit
        // long, "9223372036854775808" fails, but "-9223372036854775808" passes and becomes
        // LONG_MIN.
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? long(0ul - magnitude) : long(magnitude);
    return true;
}

std::vector<const IniText::Group*> IniText::Subgroups(const Group& group) const {
    std::vector<const Group*> out;
    for (uint32_t g = group.firstChild; g != kNone; g = m_groups[g].nextSibling) out.push_back(&m_groups[g]);
    return out;
}

wxString IniText::NameOf(const Group& group) const { return Text(View(group.name)); }

// Names are visited as stored, without a "!", and values as a read returns them.
void IniText::ForEachEntry(const Group& group,
                           const std::function<void(std::string_view name, std::string_view value)>& visit) const {
    if (!group.repeated) {
        for (uint32_t e = group.firstEntry; e != kNone; e = m_entries[e].next)
            visit(View(m_entries[e].name), View(m_entries[e].value));
        return;
    }
    // The first entry of each name, in the order of appearance, stands for it.
    const uint32_t id = uint32_t(&group - m_groups.data());
    std::vector<uint32_t> byName;
    for (uint32_t e = group.firstEntry; e != kNone; e = m_entries[e].next) byName.push_back(e);
    // The stable sort keeps equal names in order of appearance, so the first entry of each run is
    // that name's earliest one.
    std::stable_sort(byName.begin(), byName.end(), [this](uint32_t a, uint32_t b) {
        return CompareNames(m_entries[a].name, m_entries[b].name) < 0;
    });
    std::vector<uint32_t> firsts;
    for (size_t i = 0; i < byName.size(); ++i)
        if (i == 0 || CompareNames(m_entries[byName[i - 1]].name, m_entries[byName[i]].name) != 0)
            firsts.push_back(byName[i]);
    // Sorting ids restores the order in which the names first appeared.
    std::sort(firsts.begin(), firsts.end());
    std::wstring folded;
    for (const uint32_t e : firsts) {
        const std::string_view name = View(m_entries[e].name);
        folded.resize(name.size());
        for (size_t i = 0; i < name.size(); ++i) folded[i] = FoldChar(name[i]);
        // The value comes from FindEntry's binary search, so it is the one a read returns, which
        // may be a later entry of the same name.
        visit(name, View(m_entries[FindEntry(id, folded.data(), folded.size())].value));
    }
}
