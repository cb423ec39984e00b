// INI text changed entry by entry and written back as wxFileConfig changes and saves
// it: the lines stay as they were, a changed entry's line is written anew, a new entry
// goes behind the last entry of its group (a new group behind its parent's last line),
// a deleted entry's line goes. Reading follows IniText's rules. Every step costs time
// in proportion to what it touches, so that a large file is saved in one pass; the
// sorted arrays of wxFileConfig made each read entry cost in proportion to its group.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <wx/string.h>

#include "io/ini_syntax.h"

class IniEdit {
public:
    // `text` is ISO-8859-1, without zero bytes.
    explicit IniEdit(std::string text);

    // False when the text holds what only wxFileConfig's own arrays settle: a "!" entry
    // (which a later line may not change, and which may share its name with another),
    // an entry without a name, a group line that names the root, or a name whose case
    // folds beyond ISO-8859-1. Such a text is left to wxFileConfig.
    bool Plain() const { return m_plain; }
    // The text as it was given.
    const std::string& Source() const { return m_text; }

    // Keys are absolute paths ("/Languages/de/UserSentence_001"), names compared as
    // wxFileConfig compares them (case folded).
    bool HasEntry(const wxString& key);
    // As wxFileConfig::Write: the same value leaves the line as it is.
    void Write(const wxString& key, const wxString& value);
    // As wxFileConfig::DeleteEntry, the group kept even when it empties.
    void DeleteEntry(const wxString& key);

    // The entries of each direct subgroup of `path` whose names start with `prefix`
    // (case folded; empty: all), as a read returns their values: (subgroup name,
    // entry name, value). `only` (may be null): the subgroup of that name, as written.
    void ForEachSubgroupEntry(
        const wxString& path, const std::string& prefix,
        const std::function<void(const wxString& group, const wxString& name, const wxString& value)>& visit,
        const wxString* only = nullptr) const;

    // False when a written name or value holds characters ISO-8859-1 does not.
    bool AllLatin1() const { return m_notLatin1 == 0; }
    // The text as wxFileConfig::Save writes it: each line followed by "\n".
    std::string Text() const;

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    using Span = ini_syntax::Span;
    struct Line {
        Span text;
        uint32_t prev = kNone, next = kNone;
        uint32_t entry = kNone;  // the entry last read from or written to it
        bool notLatin1 = false;
    };
    struct Entry {
        Span name;   // as first written
        Span value;  // as a read returns it
        uint32_t group = kNone;
        uint32_t line = kNone;
        uint32_t hash = 0;  // of the group and the folded name
        bool hasValue = false;
        bool live = true;
    };
    struct Group {
        Span name;
        uint32_t parent = kNone;
        uint32_t line = kNone;
        uint32_t lastEntry = kNone;
        uint32_t lastGroup = kNone;
        std::vector<uint32_t> children;  // in the order they were made
        std::vector<uint32_t> entries;   // in the order they were made, deleted ones too
        bool indexed = false;            // its names are matched and in the entry index
    };

    std::string_view View(Span s) const;
    Span Pool(std::string_view bytes);
    std::string Key(uint32_t scope, std::string_view name) const;  // scope + folded name
    uint32_t Hash(uint32_t scope, std::string_view name) const;     // of scope and folded name
    bool SameName(std::string_view a, std::string_view b) const;    // equal once folded
    // The entry index: open addressing, a slot holding a hash and an entry id (kEmpty
    // when free), so that a file of many entries costs no allocation per entry.
    void IndexEntry(uint32_t entry, uint32_t hash);
    void Unindex(uint32_t entry);

    uint32_t FindChild(uint32_t parent, std::string_view name) const;
    uint32_t Child(uint32_t parent, std::string_view name);
    uint32_t FindEntry(uint32_t group, std::string_view name) const;
    uint32_t FindEntry(uint32_t group, std::string_view name, uint32_t hash) const;
    uint32_t AddEntry(uint32_t group, Span name, uint32_t hash);
    // An entry line as read, its name not yet matched with the group's others.
    uint32_t AddRecord(uint32_t group, Span name);
    // Matches the names of a group's entries, as wxFileConfig does while it reads.
    void IndexGroup(uint32_t group);
    // The group a path names, made when missing (`make`), else kNone when missing.
    uint32_t GroupOf(std::string_view path, bool make);
    uint32_t FindGroupOf(std::string_view path) const;

    uint32_t AppendLine(Span text);
    uint32_t InsertLine(Span text, uint32_t after);
    void RemoveLine(uint32_t line);
    void SetLastEntry(uint32_t group, uint32_t entry);
    uint32_t GroupLine(uint32_t group);
    uint32_t LastGroupLine(uint32_t group);
    uint32_t LastEntryLine(uint32_t group);
    std::string FullName(uint32_t group) const;

    void Parse();
    void ParseLine(uint32_t line, const char* p, const char* end, uint32_t& current);

    std::string m_text;
    std::string m_pool;
    std::vector<Line> m_lines;
    uint32_t m_head = kNone, m_tail = kNone;
    std::vector<Group> m_groups;  // [0] is the root
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, uint32_t> m_childIndex;
    std::vector<uint64_t> m_entrySlots;
    size_t m_entrySlotsUsed = 0;
    unsigned char m_fold[256];
    bool m_space[256];
    bool m_plain = true;
    size_t m_notLatin1 = 0;
};
