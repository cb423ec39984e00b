// INI text read by the rules wxFileConfig reads it with (line breaks, comments,
// escapes, quotes, paths with "." and "..", names compared case-insensitively,
// "!" entries that a later line cannot change), for lookups only: a key is found
// by hashing instead of wxFileConfig's sorted arrays, and reading a configuration
// costs time in proportion to its text. What a read returns is what
// wxFileConfig::Read returns for the same text and key.
//
// The text is kept whole; names and values are stretches of it (or of a side pool
// for the few that hold escapes), and groups, entries and the two hash indexes are
// flat arrays, so a configuration of many small groups costs a few allocations,
// not several per line.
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

class IniText {
public:
    struct Group;

    // `data` is ISO-8859-1 text. As wxFileConfig does, it ends at its first zero byte.
    // Text past kMaxText bytes is not read.
    IniText(const char* data, size_t size);
    // The same, taking the text over instead of copying it.
    explicit IniText(std::string&& text);
    ~IniText();
    IniText(const IniText&) = delete;
    IniText& operator=(const IniText&) = delete;

    static constexpr size_t kMaxText = size_t(1) << 31;

    // The group at the absolute path `path`, or null when there is none.
    const Group* Find(const wxString& path) const;
    // The group in which wxConfigBase::Read(key) looks when the current path is
    // `current` (absolute), and the entry name it looks for. Null when there is none.
    const Group* GroupOfKey(const wxString& current, const wxString& key, wxString& name) const;

    // The entry of `group` whose folded name (see Fold) is `folded`, as wxFileConfig finds it.
    bool ReadEntry(const Group& group, const std::wstring& folded, wxString& value) const;
    // The same as wxConfigBase::Read(key, long*) reads it: the value trimmed at its end
    // as wxString::Trim trims, then the whole of it a base-10 number as wxString::ToLong
    // takes it. False when there is no such entry or it does not read so.
    bool ReadLong(const Group& group, const std::wstring& folded, long& value) const;

    // The direct subgroups of `group`, in the order they first appear.
    std::vector<const Group*> Subgroups(const Group& group) const;
    // A group's name as it was first written.
    wxString NameOf(const Group& group) const;
    // Visits each entry name of `group` once, in the order the names first appear:
    // the name as first written and the value a read of that name returns, both as
    // the text's ISO-8859-1 bytes.
    void ForEachEntry(const Group& group,
                      const std::function<void(std::string_view name, std::string_view value)>& visit) const;

    // Case folding as wxFileConfig compares names.
    static std::wstring Fold(const wxString& name);
    // The folding of one character of the text.
    wchar_t FoldChar(char c) const { return m_fold[static_cast<unsigned char>(c)]; }
    // ISO-8859-1 bytes of the text as a string.
    static wxString Text(std::string_view latin1);

private:
    using Span = ini_syntax::Span;
    struct Entry;
    // Open addressing; a slot holds an id and its hash (kEmpty when free), so a probe
    // compares hashes without visiting the ids.
    struct Index {
        std::vector<uint64_t> slots;
        size_t used = 0;
    };
    // Groups with few entries are searched in turn; the index takes a group's entries past this many.
    static constexpr uint32_t kIndexFrom = 8;

    std::string_view View(Span s) const;
    Span Pool(std::string_view bytes);
    uint32_t Hash(uint32_t scope, const wchar_t* folded, size_t n) const;
    bool SameName(Span stored, const wchar_t* folded, size_t n) const;
    int CompareNames(Span a, Span b) const;

    uint32_t FindChild(uint32_t parent, const wchar_t* folded, size_t n) const;
    uint32_t AddChild(uint32_t parent, std::string_view name);
    uint32_t FindEntry(uint32_t group, const wchar_t* folded, size_t n) const;
    // `mayRepeat`: the name may already be there (the caller has not looked it up).
    uint32_t AddEntry(uint32_t group, Span name, const wchar_t* folded, size_t n, bool immutable, bool mayRepeat);
    template <class Same>
    uint32_t Probe(const Index& index, uint32_t hash, Same same) const;
    static void Insert(Index& index, uint32_t id, uint32_t hash);

    static void SplitPath(std::string_view path, std::string& text, std::vector<std::pair<size_t, size_t>>& parts);
    // The group an absolute path reaches; missing groups are made.
    uint32_t MakePath(std::string_view path);
    void Parse();
    void ParseLine(const char* p, const char* end, uint32_t& current);

    std::string m_text;
    std::string m_pool;  // names and values that escapes changed
    std::vector<Group> m_groups;  // [0] is the root
    std::vector<Entry> m_entries;
    Index m_childIndex;  // (parent, folded name) -> group
    Index m_entryIndex;  // (group, folded name) -> entry, in groups where no name repeats
    // Once two entries of a group share a name (only "!name" after "name" does that),
    // wxFileConfig's sorted array decides which one a read finds: it is kept then.
    std::unordered_map<uint32_t, std::vector<uint32_t>> m_sorted;
    wchar_t m_fold[256];
    bool m_space[256];
    // Scratch for the parse: a folded name, a path's parts.
    std::wstring m_folded;
    std::string m_partText;
    std::vector<std::pair<size_t, size_t>> m_parts;
};
