// INI text read by the rules wxFileConfig reads it with (line breaks, comments,
// escapes, quotes, paths with "." and "..", names compared case-insensitively,
// "!" entries that a later line cannot change), for lookups only: a key is found
// by hashing instead of wxFileConfig's sorted arrays, and reading a configuration
// costs time in proportion to its text. What a read returns is what
// wxFileConfig::Read returns for the same text and key.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <wx/string.h>

class IniText {
public:
    struct Group;

    // `data` is ISO-8859-1 text. As wxFileConfig does, it ends at its first zero byte.
    IniText(const char* data, size_t size);
    ~IniText();
    IniText(const IniText&) = delete;
    IniText& operator=(const IniText&) = delete;

    // The group at the absolute path `path`, or null when there is none.
    const Group* Find(const wxString& path) const;
    // The direct subgroup `name` of `parent`, or null.
    const Group* Child(const Group& parent, const wxString& name) const;
    // The group in which wxConfigBase::Read(key) looks when the current path is
    // `current` (absolute), and the entry name it looks for. Null when there is none.
    const Group* GroupOfKey(const wxString& current, const wxString& key, wxString& name) const;

    // wxConfigBase::Read(key, &value) with the current path at `current`.
    bool Read(const wxString& current, const wxString& key, wxString& value) const;
    // The entry of `group` whose folded name (see Fold) is `folded`, as wxFileConfig finds it.
    bool ReadEntry(const Group& group, const std::wstring& folded, wxString& value) const;

    // Names of the direct subgroups of `group`, in the order they first appear.
    std::vector<wxString> Subgroups(const Group& group) const;
    // Visits each entry name of `group` once (folded, in no particular order) with
    // the value a read of that name returns.
    void ForEachName(const Group& group,
                     const std::function<void(const std::wstring& folded, const wxString& value)>& visit) const;

    // Case folding as wxFileConfig compares names.
    static std::wstring Fold(const wxString& name);
    static std::wstring Fold(const wchar_t* begin, const wchar_t* end);

private:
    // Groups with few subgroups are searched in turn; a hash index is made past this many.
    static constexpr size_t kChildIndexFrom = 8;
    static Group* FindChild(const Group& parent, const std::wstring& folded);
    Group& AddChild(Group& parent, const wxString& name);
    Group* Walk(const std::vector<wxString>& parts, bool create);
    void Parse(const std::wstring& text);
    void ParseLine(const wchar_t* p, Group*& current);

    std::vector<std::unique_ptr<Group>> m_groups;  // [0] is the root
};
