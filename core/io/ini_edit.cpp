/*
 * Edits an INI text the way wxFileConfig reads and writes it, keeping the bytes of every untouched
 * line. The constructor cuts the text at its first zero byte and parses it into three vectors:
 * lines chained as a doubly linked list, groups forming a tree under root group 0, and entries
 * naming their group and line. Names and values are spans into the text or into a pool of new
 * bytes. An open-addressing table finds an entry by group and case-folded name, and a group's
 * entries enter it only when that group is first asked for. Write and DeleteEntry relink lines;
 * Text joins them again.
 */
#include "io/ini_edit.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

#include "io/ini_syntax.h"

using namespace ini_syntax;

namespace {

// These are the markers of a slot never used and of a slot whose entry was removed. A filled slot
// holds the name's hash in its high 32 bits and the entry id in its low 32.
constexpr uint64_t kEmpty = ~uint64_t(0);
constexpr uint64_t kDeleted = ~uint64_t(0) - 1;

// The char is widened through unsigned char, so bytes above 0x7F are classed by the locale rather
// than as negative values.
bool is_space(char c) { return std::iswspace(wint_t(static_cast<unsigned char>(c))) != 0; }

// As wxFileConfig writes a name: a backslash before every character that is neither a
// letter or digit (by the locale's character type, as wxIsalnum tells) nor one of "@_/-!.*%()".
std::string filter_out_entry_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (!std::iswalnum(wint_t(c)) && !(c != 0 && std::strchr("@_/-!.*%()", ch))) out += '\\';
        out += ch;
    }
    return out;
}

// As wxFileConfig writes a value: quoted when it starts with a space or a quote,
// line breaks, tabs and backslashes escaped (quotes too, inside quotes).
std::string filter_out_value(std::string_view value) {
    // An empty value writes nothing after the equals sign.
    if (value.empty()) return std::string();
    std::string out;
    out.reserve(value.size() + 2);
    // Only the first character decides quoting. Inner quotes are escaped only inside quotes; a
    // quote later in an unquoted value stays bare.
    const bool quote = is_space(value[0]) || value[0] == '"';
    if (quote) out += '"';
    for (const char c : value) {
        char escaped = 0;
        switch (c) {
            case '\n': escaped = 'n'; break;
            case '\r': escaped = 'r'; break;
            case '\t': escaped = 't'; break;
            case '\\': escaped = '\\'; break;
            case '"': escaped = quote ? '"' : 0; break;
            default: break;
        }
        if (escaped) {
            out += '\\';
            out += escaped;
        } else {
            out += c;
        }
    }
    if (quote) out += '"';
    return out;
}

// A string's characters as ISO-8859-1 bytes; false when one has no such byte (it
// becomes a zero byte, which no name of the text holds).
bool latin1_of(const wxString& s, std::string& out) {
    out.clear();
    out.reserve(s.length());
    bool all = true;
    for (wxString::const_iterator it = s.begin(); it != s.end(); ++it) {
        const auto c = (*it).GetValue();
        // Every character is still appended, the unmappable ones as zero bytes, so the output has
        // one byte per character.
        all = all && c <= 0xFF;
        out += c > 0xFF ? '\0' : char(c);
    }
    return all;
}

wxString text_of(std::string_view latin1) {
    // Each byte becomes the code point of the same number, the inverse of latin1_of for the
    // characters it accepts.
    std::wstring wide(latin1.size(), L'\0');
    for (size_t i = 0; i < latin1.size(); ++i) wide[i] = wchar_t(static_cast<unsigned char>(latin1[i]));
    return wxString(wide);
}

// wxSplitPath: "/" separates, empty parts are skipped, ".." goes up one level (not
// above the root), and a "." part is dropped but its dot stays in front of the next
// part, as wxWidgets does.
std::vector<std::string> split_path(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (size_t i = 0;; ++i) {
        const bool end = i == path.size();
        if (end || path[i] == kSeparator) {
            // The current part is not cleared here, so "a/./b" gives the parts "a" and ".b", and a
            // trailing "." is dropped.
            if (current == ".") {
            } else if (current == "..") {
                // ".." at the root is ignored, so "../a" gives just "a".
                if (!parts.empty()) parts.pop_back();
                current.clear();
            } else if (!current.empty()) {
                parts.push_back(current);
                current.clear();
            }
            if (end) break;
        } else {
            current += path[i];
        }
    }
    return parts;
}

}  // namespace

IniEdit::IniEdit(std::string text) : m_text(std::move(text)) {
    // The byte tables are built once per object from the current C locale: case folding for
    // matching names, and the space class for parsing. Any byte whose lower-case form lies above
    // 0xFF clears m_plain.
    for (int c = 0; c < 256; ++c) {
        const wint_t folded = std::towlower(wint_t(c));
        if (folded > 0xFF) m_plain = false;
        m_fold[c] = static_cast<unsigned char>(folded);
        m_space[c] = std::iswspace(wint_t(c)) != 0;
    }
    // Everything from the first zero byte on is dropped. When there is no zero byte, find returns
    // npos and the size stays.
    m_text.resize(std::min(m_text.size(), m_text.find('\0')));
    size_t lines = 1;
    for (const char c : m_text) lines += c == '\n';
    m_lines.reserve(lines);
    m_entries.reserve(lines);
    // The table starts at 64 slots and only ever doubles, so its size stays a power of two, which
    // the masks in FindEntry and IndexEntry rely on.
    m_entrySlots.assign(64, kEmpty);
    // Group 0, pushed here, is the root that every path starts from.
    m_groups.emplace_back();
    Parse();
}

std::string_view IniEdit::View(Span s) const { return span_view(m_text, m_pool, s); }

IniEdit::Span IniEdit::Pool(std::string_view bytes) { return pool_bytes(m_pool, bytes); }

// The child-index key is the scope id's raw bytes followed by the folded name, so "Voice" and
// "voice" under one parent give the same key.
std::string IniEdit::Key(uint32_t scope, std::string_view name) const {
    std::string key(sizeof scope + name.size(), '\0');
    std::memcpy(&key[0], &scope, sizeof scope);
    for (size_t i = 0; i < name.size(); ++i) key[sizeof scope + i] = char(m_fold[static_cast<unsigned char>(name[i])]);
    return key;
}

uint32_t IniEdit::FindChild(uint32_t parent, std::string_view name) const {
    const auto it = m_childIndex.find(Key(parent, name));
    return it == m_childIndex.end() ? kNone : it->second;
}

uint32_t IniEdit::Child(uint32_t parent, std::string_view name) {
    const uint32_t found = FindChild(parent, name);
    if (found != kNone) return found;
    const uint32_t id = uint32_t(m_groups.size());
    Group g;
    g.name = Pool(name);
    g.parent = parent;
    m_groups.push_back(std::move(g));
    m_groups[parent].children.push_back(id);
    m_childIndex.emplace(Key(parent, name), id);
    return id;
}

uint32_t IniEdit::Hash(uint32_t scope, std::string_view name) const {
    // FNV-1a over the folded name, seeded with the scope so that one name in two groups hashes
    // differently; the result goes through mix.
    uint32_t h = 2166136261u ^ mix(scope + 1);
    for (const char c : name) h = (h ^ m_fold[static_cast<unsigned char>(c)]) * 16777619u;
    return mix(h);
}

bool IniEdit::SameName(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (m_fold[static_cast<unsigned char>(a[i])] != m_fold[static_cast<unsigned char>(b[i])]) return false;
    return true;
}

uint32_t IniEdit::FindEntry(uint32_t group, std::string_view name) const {
    return FindEntry(group, name, Hash(group, name));
}

uint32_t IniEdit::FindEntry(uint32_t group, std::string_view name, uint32_t hash) const {
    // Linear probing runs from hash & mask. An empty slot ends the search; a tombstone or another
    // hash is passed over; a matching hash is confirmed by group and folded name. IndexEntry keeps
    // the table at most half used, tombstones included, so a probe always meets an empty slot.
    const size_t mask = m_entrySlots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint64_t slot = m_entrySlots[i];
        if (slot == kEmpty) return kNone;
        if (slot == kDeleted || uint32_t(slot >> 32) != hash) continue;
        const Entry& e = m_entries[uint32_t(slot)];
        if (e.group == group && SameName(View(e.name), name)) return uint32_t(slot);
    }
}

void IniEdit::IndexEntry(uint32_t entry, uint32_t hash) {
    // The table grows before an insert would fill more than half the slots. With 64 slots, the
    // 33rd insert doubles it to 128. Rehashing drops the tombstones and counts the used slots
    // again.
    if ((m_entrySlotsUsed + 1) * 2 > m_entrySlots.size()) {
        std::vector<uint64_t> old(m_entrySlots.size() * 2, kEmpty);
        old.swap(m_entrySlots);
        m_entrySlotsUsed = 0;
        for (const uint64_t moved : old)
            if (moved != kEmpty && moved != kDeleted) IndexEntry(uint32_t(moved), uint32_t(moved >> 32));
    }
    const size_t mask = m_entrySlots.size() - 1;
    size_t i = hash & mask;
    while (m_entrySlots[i] != kEmpty) i = (i + 1) & mask;
    m_entrySlots[i] = uint64_t(hash) << 32 | entry;
    ++m_entrySlotsUsed;
}

void IniEdit::Unindex(uint32_t entry) {
    // This probes the path FindEntry takes and matches the whole slot value, so only this entry's
    // slot becomes a tombstone. It needs the hash that IndexGroup or AddEntry stored.
    const uint32_t hash = m_entries[entry].hash;
    const size_t mask = m_entrySlots.size() - 1;
    for (size_t i = hash & mask; m_entrySlots[i] != kEmpty; i = (i + 1) & mask)
        if (m_entrySlots[i] == (uint64_t(hash) << 32 | entry)) {
            // A tombstone keeps the probes of later entries going; it is counted as used.
            m_entrySlots[i] = kDeleted;
            return;
        }
}

// Records an entry without hashing it, so parsing leaves the matching of names to IndexGroup.
uint32_t IniEdit::AddRecord(uint32_t group, Span name) {
    const uint32_t id = uint32_t(m_entries.size());
    Entry e;
    e.name = name;
    e.group = group;
    m_entries.push_back(e);
    m_groups[group].entries.push_back(id);
    return id;
}

// Runs once per group before any lookup in it. It hashes each live entry in file order, indexes
// the first of each folded name, and merges later duplicates into that first one.
void IniEdit::IndexGroup(uint32_t group) {
    Group& g = m_groups[group];
    if (g.indexed) return;
    g.indexed = true;
    for (const uint32_t id : g.entries) {
        Entry& e = m_entries[id];
        if (!e.live) continue;
        const std::string_view name = View(e.name);
        e.hash = Hash(group, name);
        const uint32_t first = FindEntry(group, name, e.hash);
        if (first == kNone) {
            IndexEntry(id, e.hash);
            continue;
        }
        // A name seen again in its group: the later line is the entry's from now on,
        // with the later value, as wxFileConfig reads it.
        m_entries[first].line = e.line;
        m_entries[first].value = e.value;
        m_lines[e.line].entry = first;
        e.live = false;
        // lastEntry is kept pointing at a live entry, whose line is now the duplicate's, so new
        // entries still go behind that line.
        if (g.lastEntry == id) g.lastEntry = first;
    }
}

// Unlike AddRecord, this hashes and indexes at once. The caller gives the entry its line.
uint32_t IniEdit::AddEntry(uint32_t group, Span name, uint32_t hash) {
    const uint32_t id = uint32_t(m_entries.size());
    Entry e;
    e.name = name;
    e.group = group;
    e.hash = hash;
    m_entries.push_back(e);
    m_groups[group].entries.push_back(id);
    IndexEntry(id, e.hash);
    return id;
}

// With make, each missing part of the path becomes a child group. An empty path is the root, 0.
uint32_t IniEdit::GroupOf(std::string_view path, bool make) {
    if (!make) return FindGroupOf(path);
    uint32_t g = 0;
    for (const std::string& part : split_path(path)) g = Child(g, part);
    return g;
}

// Returns kNone at the first part that has no group. Nothing is created.
uint32_t IniEdit::FindGroupOf(std::string_view path) const {
    uint32_t g = 0;
    for (const std::string& part : split_path(path)) {
        g = FindChild(g, part);
        if (g == kNone) return kNone;
    }
    return g;
}

namespace {
// An absolute key's group path and entry name, as ISO-8859-1 bytes.
std::string split_key(const wxString& key, std::string& name) {
    // The part after the last separator is the entry name. "Voice/Sample/042" gives group
    // "Voice/Sample" and name "042"; a key without a separator lands in the root.
    std::string bytes;
    latin1_of(key, bytes);
    const size_t slash = bytes.rfind(kSeparator);
    name = slash == std::string::npos ? bytes : bytes.substr(slash + 1);
    return slash == std::string::npos ? std::string() : bytes.substr(0, slash);
}
}  // namespace

uint32_t IniEdit::AppendLine(Span text) {
    const uint32_t id = uint32_t(m_lines.size());
    Line l;
    l.text = text;
    l.prev = m_tail;
    m_lines.push_back(l);
    if (m_tail == kNone)
        m_head = id;
    else
        m_lines[m_tail].next = id;
    m_tail = id;
    return id;
}

// An after of kNone puts the line at the head. Either neighbour missing moves the head or the
// tail.
uint32_t IniEdit::InsertLine(Span text, uint32_t after) {
    const uint32_t id = uint32_t(m_lines.size());
    Line l;
    l.text = text;
    l.prev = after;
    l.next = after == kNone ? m_head : m_lines[after].next;
    m_lines.push_back(l);
    if (after == kNone)
        m_head = id;
    else
        m_lines[after].next = id;
    if (l.next == kNone)
        m_tail = id;
    else
        m_lines[l.next].prev = id;
    return id;
}

// The record stays in m_lines, unlinked, so line ids held by entries and groups stay valid. Text
// no longer visits it, and the count of non-Latin-1 lines drops with it.
void IniEdit::RemoveLine(uint32_t line) {
    Line& l = m_lines[line];
    if (l.prev == kNone)
        m_head = l.next;
    else
        m_lines[l.prev].next = l.next;
    if (l.next == kNone)
        m_tail = l.prev;
    else
        m_lines[l.next].prev = l.prev;
    if (l.notLatin1) --m_notLatin1;
    l.prev = l.next = kNone;
    l.notLatin1 = false;
}

void IniEdit::SetLastEntry(uint32_t group, uint32_t entry) {
    Group& g = m_groups[group];
    g.lastEntry = entry;
    // Only the root has entries without a group line: its first entry's line stands for it.
    if (g.line == kNone) g.line = m_entries[entry].line;
}

// Each level adds a separator before its name, so group b under a gives "/a/b"; GroupLine drops
// the first character.
std::string IniEdit::FullName(uint32_t group) const {
    if (group == 0) return std::string();
    return FullName(m_groups[group].parent) + kSeparator + std::string(View(m_groups[group].name));
}

uint32_t IniEdit::GroupLine(uint32_t group) {
    Group& g = m_groups[group];
    // A group already in the text, or one without a parent, answers with its stored line. For the
    // root this may be kNone.
    if (g.line != kNone || g.parent == kNone) return g.line;
    // A group not in the text yet gets its line behind the last line of its parent's part.
    const std::string header = "[" + filter_out_entry_name(FullName(group).substr(1)) + "]";
    const uint32_t parent = g.parent;
    // A new header goes after the part of the parent's last subgroup, searched recursively, else
    // after the parent's last entry or header, which may be inserted first. Writing "/a/b/x" into
    // an empty text inserts "[a]" at the head, then "[a/b]" after it, and then x.
    const uint32_t after = LastGroupLine(parent);
    const uint32_t line = InsertLine(Pool(header), after);
    m_groups[group].line = line;
    // Recorded as the parent's last subgroup, so a later sibling's header goes after this group's
    // part.
    m_groups[parent].lastGroup = group;
    return line;
}

uint32_t IniEdit::LastGroupLine(uint32_t group) {
    const uint32_t last = m_groups[group].lastGroup;
    return last != kNone ? LastGroupLine(last) : LastEntryLine(group);
}

uint32_t IniEdit::LastEntryLine(uint32_t group) {
    const uint32_t last = m_groups[group].lastEntry;
    return last != kNone ? m_entries[last].line : GroupLine(group);
}

void IniEdit::Parse() {
    // Line breaks: "\n", "\r\n" and a lone "\r".
    uint32_t current = 0;
    const char* const begin = m_text.data();
    const char* p = begin;
    const char* const end = p + m_text.size();
    while (p < end) {
        // A line ends at the first "\n" or, when one comes earlier, at the first "\r".
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf) lf = end;
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(lf - p)));
        const char* lineEnd = cr ? cr : lf;
        // wxFileConfig reads no empty line from a stream: a save leaves them out.
        if (lineEnd != p) {
            Span text;
            text.off = uint32_t(p - begin);
            text.len = uint32_t(lineEnd - p);
            ParseLine(AppendLine(text), p, lineEnd, current);
        }
        if (lineEnd == end) break;
        p = lineEnd + 1;
        // A "\r\n" pair counts as one break, while "a\r\rb" gives "a", a skipped empty line, and
        // "b".
        if (*lineEnd == '\r' && p < end && *p == '\n') ++p;
    }
}

void IniEdit::ParseLine(uint32_t line, const char* p, const char* end, uint32_t& current) {
    auto is_space = [this](char c) { return m_space[static_cast<unsigned char>(c)]; };
    while (p < end && is_space(*p)) ++p;
    if (p == end || *p == ';' || *p == '#') return;

    if (*p == '[') {
        const char* close = p + 1;
        bool closed = false;
        while (close < end) {
            if (*close == ']') {
                closed = true;
                break;
            }
            // A backslash skips the byte after it, so an escaped "]" does not close the name. A
            // header without a closing bracket stays in the text but changes nothing.
            if (*close == '\\' && ++close == end) break;
            ++close;
        }
        if (!closed) return;
        std::string name;
        filter_in_entry_name(std::string_view(p + 1, size_t(close - p - 1)), name);
        current = GroupOf(name, true);
        // A header that names the root, such as "[/]", sends the entries after it to the root and
        // clears m_plain.
        if (current == 0) {
            m_plain = false;
            return;
        }
        // When a group's header appears again, the later one becomes its line and the parent's
        // last subgroup.
        m_groups[m_groups[current].parent].lastGroup = current;
        m_groups[current].line = line;
        return;
    }

    // The name runs to the first "=" not escaped by a backslash. A line without one is kept as
    // text but holds no entry.
    const char* eq = p;
    bool escaped = false;
    while (eq < end && *eq != '=') {
        if (*eq == '\\') {
            escaped = true;
            if (++eq == end) break;
        }
        ++eq;
    }
    if (eq == end || *eq != '=') return;
    const char* keyEnd = eq;
    while (keyEnd > p && is_trimmed_space(static_cast<unsigned char>(keyEnd[-1]))) --keyEnd;
    Span name;
    std::string filtered;
    // A name without backslashes stays a span of the text; only an escaped name is unescaped into
    // the pool.
    if (escaped) {
        filter_in_entry_name(std::string_view(p, size_t(keyEnd - p)), filtered);
        name = Pool(filtered);
    } else {
        name.off = uint32_t(p - m_text.data());
        name.len = uint32_t(keyEnd - p);
    }
    const std::string_view key = View(name);
    // Such a line stays as text, becomes no entry, and clears m_plain.
    if (key.empty() || key[0] == kImmutablePrefix) {
        m_plain = false;
        return;
    }
    // Names are matched (a name seen again in its group) only when the group is first
    // asked for: most groups of a large file never are.
    const uint32_t entry = AddRecord(current, name);
    m_entries[entry].line = line;
    m_lines[line].entry = entry;
    SetLastEntry(current, entry);

    const char* value = eq + 1;
    while (value < end && is_space(*value)) ++value;
    Span& stored = m_entries[entry].value;
    m_entries[entry].hasValue = true;
    if (value == end) {
        stored = Span();
    } else if (*value != '"' && !std::memchr(value, '\\', size_t(end - value))) {
        stored.off = uint32_t(value - m_text.data());
        stored.len = uint32_t(end - value);
    } else {
        filter_in_value(value, end, filtered);
        stored = Pool(filtered);
    }
}

bool IniEdit::HasEntry(const wxString& key) {
    std::string name;
    const uint32_t group = FindGroupOf(split_key(key, name));
    if (group == kNone) return false;
    // Parsed entries are not in the table until their group is indexed. The lookup itself creates
    // no group.
    IndexGroup(group);
    return FindEntry(group, name) != kNone;
}

void IniEdit::Write(const wxString& key, const wxString& value) {
    std::string name;
    const uint32_t group = GroupOf(split_key(key, name), true);
    IndexGroup(group);
    std::string bytes;
    // latin1 is false when the value or the name holds a character beyond U+00FF. Such a line is
    // counted in m_notLatin1.
    const bool latin1 = latin1_of(value, bytes) && name.find('\0') == std::string::npos;
    const uint32_t hash = Hash(group, name);
    uint32_t entry = FindEntry(group, name, hash);
    if (entry == kNone) entry = AddEntry(group, Pool(name), hash);
    // An unchanged Latin-1 value leaves the line's text, escaping included, as it was.
    if (latin1 && m_entries[entry].hasValue && View(m_entries[entry].value) == bytes) return;
    m_entries[entry].hasValue = true;
    m_entries[entry].value = Pool(bytes);
    // The line is rebuilt from the stored name, so an existing entry keeps its first spelling:
    // writing "VOLUME" over "Volume=3" gives a line starting "Volume=".
    const Span text = Pool(filter_out_entry_name(View(m_entries[entry].name)) + "=" + filter_out_value(bytes));
    uint32_t line = m_entries[entry].line;
    if (line != kNone) {
        m_lines[line].text = text;
    } else {
        // A new entry goes after its group's last entry line, or after the group's header, which
        // is inserted first when missing.
        line = InsertLine(text, LastEntryLine(group));
        m_entries[entry].line = line;
        m_lines[line].entry = entry;
        SetLastEntry(group, entry);
    }
    if (m_lines[line].notLatin1 && latin1) --m_notLatin1;
    if (!m_lines[line].notLatin1 && !latin1) ++m_notLatin1;
    m_lines[line].notLatin1 = !latin1;
}

void IniEdit::DeleteEntry(const wxString& key) {
    std::string name;
    // wxFileConfig goes to the entry's group first, making it when missing: a group
    // made so takes its name from this key.
    const uint32_t group = GroupOf(split_key(key, name), true);
    IndexGroup(group);
    const uint32_t entry = FindEntry(group, name);
    if (entry == kNone) return;
    const uint32_t line = m_entries[entry].line;
    if (line != kNone) {
        Group& g = m_groups[group];
        if (g.lastEntry == entry) {
            // As wxFileConfig does: the entry on the line just before becomes the last
            // one; any other line there leaves the group without one, and its next new
            // entry goes right behind the group line.
            const uint32_t prev = m_lines[line].prev;
            const uint32_t owner = prev == kNone ? kNone : m_lines[prev].entry;
            // The previous line must be the current line of a live entry of this group. An earlier
            // spelling of a merged duplicate still names its entry, but it is no longer that
            // entry's line.
            const bool ours = owner != kNone && m_entries[owner].live && m_entries[owner].group == group &&
                              m_entries[owner].line == prev;
            g.lastEntry = ours ? owner : kNone;
            // The root's line was that of its first entry: it has none until the next.
            if (group == 0) g.line = kNone;
        }
        // A group whose line is this one, as with the root's line standing for its first entry, is
        // left without a line.
        if (g.line == line) g.line = kNone;
        RemoveLine(line);
    }
    // The record stays, marked dead, so ids held elsewhere stay valid. A later Write of the same
    // name makes a new entry.
    m_entries[entry].live = false;
    Unindex(entry);
}

void IniEdit::ForEachSubgroupEntry(
    const wxString& path, const std::string& prefix,
    const std::function<void(const wxString& group, const wxString& name, const wxString& value)>& visit,
    const wxString* only) const {
    std::string bytes;
    latin1_of(path, bytes);
    const uint32_t parent = FindGroupOf(bytes);
    if (parent == kNone) return;
    std::string onlyBytes;
    const bool onlyLatin1 = only && latin1_of(*only, onlyBytes);
    // Child group names are compared byte for byte, not folded, against the Latin-1 form of only.
    if (only && !onlyLatin1) return;  // no name of the text is spelt so
    for (const uint32_t child : m_groups[parent].children) {
        if (only && View(m_groups[child].name) != onlyBytes) continue;
        const wxString group = text_of(View(m_groups[child].name));
        // The entries asked for, each name once (its first spelling, its last value),
        // matched here when the group has not been.
        std::vector<std::pair<uint32_t, uint32_t>> named;  // (first, last) of each name
        std::unordered_map<std::string, size_t> at;
        for (const uint32_t e : m_groups[child].entries) {
            if (!m_entries[e].live) continue;
            const std::string_view name = View(m_entries[e].name);
            // Only the names asked for become strings: most entries are not.
            if (name.size() < prefix.size() || !SameName(name.substr(0, prefix.size()), prefix)) continue;
            // An indexed group has already merged its duplicates into their first entry, so each
            // live entry stands for one name.
            if (m_groups[child].indexed) {
                named.emplace_back(e, e);
                continue;
            }
            // In a group not yet indexed, duplicates are merged here by folded key without
            // indexing it, keeping the first record's name and the last one's value, as IndexGroup
            // would.
            const auto found = at.emplace(Key(child, name), named.size());
            if (found.second)
                named.emplace_back(e, e);
            else
                named[found.first->second].second = e;
        }
        for (const auto& [first, last] : named)
            visit(group, text_of(View(m_entries[first].name)), text_of(View(m_entries[last].value)));
    }
}

std::string IniEdit::Text() const {
    size_t size = 0;
    // Each line's length plus its newline sizes the output before it is built.
    for (uint32_t l = m_head; l != kNone; l = m_lines[l].next) size += m_lines[l].text.len + 1;
    std::string out;
    out.reserve(size);
    for (uint32_t l = m_head; l != kNone; l = m_lines[l].next) {
        out.append(View(m_lines[l].text));
        // Every line ends with "\n", so "\r\n" input comes back with "\n" only; skipped empty
        // lines and removed lines are not written.
        out += '\n';
    }
    return out;
}
