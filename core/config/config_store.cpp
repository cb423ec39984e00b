#include "config/config_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <wx/fileconf.h>

#include "config/configuration.h"
#include "config/state_files.h"
#include "io/ini_edit.h"
#include "io/safe_replace.h"
#include "sentences/user_sentences.h"

namespace {

using Entries = ConfigStore::Entries;
// The user sentences of one group: its count and numbered entries, by entry name.
using Part = std::map<wxString, wxString>;
using List = std::vector<std::optional<wxString>>;

// A list merge visits every place up to the count; a larger, hand-edited count
// gives this editor's list instead.
constexpr long kMergeLimit = 65536;
// Another editor holds the lock only while it saves; this one waits at most this long.
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr auto kLockPoll = std::chrono::milliseconds(10);

bool is_sentence_name(const wxString& name) {
    long n = 0;
    return name == kUserSentenceCountKey || user_sentence_number(name, n);
}

std::map<wxString, Part> sentence_parts(const Entries& entries) {
    std::map<wxString, Part> parts;
    for (const auto& [key, value] : entries) {
        const wxString name = key.AfterLast('/');
        if (is_sentence_name(name)) parts[key.BeforeLast('/')][name] = value;
    }
    return parts;
}

// The user sentences of `group` among `entries`, as sentence_parts gives them.
Part part_in(const Entries& entries, const wxString& group) {
    Part part;
    // The entries of a group lie together in the map: "<group>/" up to "<group>0".
    for (auto it = entries.lower_bound(group + "/"); it != entries.end() && it->first.StartsWith(group + "/"); ++it) {
        const wxString name = it->first.AfterLast('/');
        if (it->first.length() == group.length() + 1 + name.length() && is_sentence_name(name)) part[name] = it->second;
    }
    return part;
}

// The groups whose user sentences differ between `a` and `b`: one walk over both.
std::set<wxString> changed_groups(const Entries& a, const Entries& b) {
    std::set<wxString> groups;
    auto note = [&groups](const wxString& key) {
        if (is_sentence_name(key.AfterLast('/'))) groups.insert(key.BeforeLast('/'));
    };
    auto i = a.begin(), j = b.begin();
    while (i != a.end() || j != b.end()) {
        if (j == b.end() || (i != a.end() && i->first < j->first)) {
            note((i++)->first);
        } else if (i == a.end() || j->first < i->first) {
            note((j++)->first);
        } else {
            if (i->second != j->second) note(i->first);
            ++i;
            ++j;
        }
    }
    return groups;
}

// The list as the user-sentence list reads it: the count, then each numbered entry.
bool list_of(const Part& part, List& list) {
    long count = 0;
    const auto it = part.find(kUserSentenceCountKey);
    if (it != part.end() && (!it->second.ToLong(&count) || count < 0)) count = 0;
    if (count > kMergeLimit) return false;
    list.assign(size_t(count), std::nullopt);
    for (long n = 1; n <= count; ++n) {
        const auto e = part.find(user_sentence_name(n));
        if (e != part.end()) list[size_t(n - 1)] = e->second;
    }
    return true;
}

// Where each entry of `base` went in `changed`, which deleted some and appended
// others (-1: deleted); `kept` marks the entries of `changed` that came from `base`.
std::vector<long> align(const List& base, const List& changed, std::vector<bool>& kept) {
    std::vector<long> at(base.size(), -1);
    kept.assign(changed.size(), false);
    size_t j = 0;
    for (size_t i = 0; i < base.size() && j < changed.size(); ++i)
        if (base[i] == changed[j]) {
            at[i] = long(j);
            kept[j++] = true;
        }
    return at;
}

// Both sides changed the list: their list, less what this editor deleted, then what it added.
List merge_lists(const List& base, const List& mine, const List& theirs) {
    std::vector<bool> mineKept, theirsKept;
    const std::vector<long> inMine = align(base, mine, mineKept);
    const std::vector<long> inTheirs = align(base, theirs, theirsKept);
    std::vector<bool> drop(theirs.size(), false);
    for (size_t i = 0; i < base.size(); ++i)
        if (inMine[i] < 0 && inTheirs[i] >= 0) drop[size_t(inTheirs[i])] = true;
    List merged;
    for (size_t j = 0; j < theirs.size(); ++j)
        if (!drop[j]) merged.push_back(theirs[j]);
    for (size_t j = 0; j < mine.size(); ++j)
        if (!mineKept[j]) merged.push_back(mine[j]);
    return merged;
}

// `theirs` and, behind it, the entries of `base` that `mine` kept and `theirs` lacks:
// a list written anew without them never held them.
List with_kept(const List& base, const List& mine, const List& theirs) {
    std::vector<bool> mineKept;
    const std::vector<long> inMine = align(base, mine, mineKept);
    List out = theirs;
    for (size_t i = 0; i < base.size(); ++i)
        if (base[i] && inMine[i] >= 0 && std::find(out.begin(), out.end(), base[i]) == out.end())
            out.push_back(base[i]);
    return out;
}

// `theirs` with its places 1..N holding `list`; its entries above N stay, hidden, as a
// deletion leaves them.
Part part_with(const Part& theirs, const List& list) {
    Part part = theirs;
    part[kUserSentenceCountKey] = wxString::Format("%ld", long(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i])
            part[user_sentence_name(long(i + 1))] = *list[i];
        else
            part.erase(user_sentence_name(long(i + 1)));
    }
    return part;
}

// Makes the sentences of `group` in `config` read `to` instead of `from`: the count
// first, then the entries by number, as the list writes them.
template <class Target>
void set_part(Target& config, const wxString& group, const Part& from, const Part& to) {
    for (const auto& [name, value] : from)
        if (!to.count(name)) config.Delete(group + "/" + name);
    const auto count = to.find(kUserSentenceCountKey);
    if (count != to.end()) config.Write(group + "/" + count->first, count->second);
    std::map<long, wxString> numbered;
    for (const auto& [name, value] : to) {
        long n = 0;
        if (user_sentence_number(name, n)) numbered[n] = value;
    }
    for (const auto& [n, value] : numbered) {
        const wxString name = user_sentence_name(n);
        // Writing the value an entry holds changes nothing: such entries are passed over.
        const auto held = from.find(name);
        if (held == from.end() || held->second != value) config.Write(group + "/" + name, value);
    }
}

// While it lives, `config` reads values as stored (no environment expansion); its
// current path and expansion setting are put back when it goes.
class StoredValues {
public:
    explicit StoredValues(wxFileConfig& config)
        : m_config(config), m_path(config.GetPath()), m_expand(config.IsExpandingEnvVars()) {
        config.SetExpandEnvVars(false);
    }
    ~StoredValues() {
        m_config.SetPath(m_path);
        m_config.SetExpandEnvVars(m_expand);
    }
    StoredValues(const StoredValues&) = delete;
    StoredValues& operator=(const StoredValues&) = delete;

private:
    wxFileConfig& m_config;
    wxString m_path;
    bool m_expand;
};

// The user sentences of every language group.
Entries sentence_entries(wxFileConfig& config) {
    const StoredValues stored(config);
    Entries out;
    if (config.HasGroup("/Languages")) {
        config.SetPath("/Languages");
        wxString name;
        long cookie = 0;
        for (const wxString& g : subgroup_names(config)) {
            const wxString path = "/Languages/" + g;
            config.SetPath(path);
            cookie = 0;
            for (bool more = config.GetFirstEntry(name, cookie); more; more = config.GetNextEntry(name, cookie)) {
                wxString value;
                if (is_user_sentence_entry(name) && config.Read(name, &value)) out[path + "/" + name] = value;
            }
        }
    }
    return out;
}

// The file the merge lays the changes over: read and written through wxFileConfig, or
// edited line by line as wxFileConfig would (see IniEdit), which a large file needs.
struct ConfigTarget {
    wxFileConfig& config;
    bool Has(const wxString& key) { return config.HasEntry(key); }
    void Write(const wxString& key, const wxString& value) { config.Write(key, value); }
    void Delete(const wxString& key) { config.DeleteEntry(key, false); }
    Entries Sentences() { return sentence_entries(config); }
    Part SentencePart(const wxString& group) { return part_in(Sentences(), group); }
};

struct EditTarget {
    IniEdit& text;
    bool Has(const wxString& key) { return text.HasEntry(key); }
    void Write(const wxString& key, const wxString& value) { text.Write(key, value); }
    void Delete(const wxString& key) { text.DeleteEntry(key); }
    Entries Sentences() {
        Entries out;
        text.ForEachSubgroupEntry("/Languages", "usersentence",
                                  [&](const wxString& group, const wxString& name, const wxString& value) {
                                      if (is_user_sentence_entry(name)) out["/Languages/" + group + "/" + name] = value;
                                  });
        return out;
    }
    // As part_in(Sentences(), group), reading only that group.
    Part SentencePart(const wxString& group) {
        Part part;
        const wxString prefix = "/Languages/";
        if (!group.StartsWith(prefix) || group.find('/', prefix.length()) != wxString::npos) return part;
        const wxString only = group.Mid(prefix.length());
        text.ForEachSubgroupEntry(
            "/Languages", "usersentence",
            [&](const wxString&, const wxString& name, const wxString& value) {
                if (is_user_sentence_entry(name) && is_sentence_name(name)) part[name] = value;
            },
            &only);
        return part;
    }
};

// Lays over `theirs` what `mine` changed from `base` (see ConfigStore::Merge).
template <class Target>
void merge_into(const Entries& base, const Entries& mine, Target& theirs, bool recreated) {
    // Entries other than user sentences: each one this editor changed, as it has it now.
    auto changed = [&](const wxString& key) {
        const auto b = base.find(key), m = mine.find(key);
        return (b == base.end()) != (m == mine.end()) || (b != base.end() && b->second != m->second);
    };
    auto apply = [&](const wxString& key) {
        if (is_sentence_name(key.AfterLast('/'))) return;
        if (!changed(key)) {
            if (recreated && mine.count(key) && !theirs.Has(key)) theirs.Write(key, mine.at(key));
            return;
        }
        const auto m = mine.find(key);
        if (m != mine.end())
            theirs.Write(key, m->second);
        else
            theirs.Delete(key);
    };
    for (const auto& entry : base) apply(entry.first);
    for (const auto& entry : mine)
        if (!base.count(entry.first)) apply(entry.first);

    // The user sentences, a group at a time: only the groups whose sentences this
    // editor changed are looked at (all of them when the file was written anew), so
    // that a save costs one walk over the entries, not a copy of every list.
    std::set<wxString> groups;
    if (recreated) {
        for (const auto& p : sentence_parts(base)) groups.insert(p.first);
        for (const auto& p : sentence_parts(mine)) groups.insert(p.first);
    } else {
        groups = changed_groups(base, mine);
    }
    for (const wxString& group : groups) {
        const Part b = part_in(base, group), m = part_in(mine, group), t = theirs.SentencePart(group);
        if (m == b && !recreated) continue;
        if (t == b) {
            set_part(theirs, group, t, m);
            continue;
        }
        List bl, ml, tl;
        if (list_of(b, bl) && list_of(m, ml) && list_of(t, tl)) {
            if (recreated) tl = with_kept(bl, ml, tl);
            set_part(theirs, group, t, part_with(t, merge_lists(bl, ml, tl)));
        } else {
            set_part(theirs, group, t, m);
        }
    }
}

// A key sentence_entries() gives: "/Languages/<group>/<user sentence entry>".
bool is_sentence_key(const wxString& key) {
    const wxString prefix = "/Languages/";
    if (!key.StartsWith(prefix)) return false;
    const size_t slash = key.find('/', prefix.length());
    return slash != wxString::npos && key.find('/', slash + 1) == wxString::npos &&
           is_user_sentence_entry(key.Mid(slash + 1));
}

void collect(wxFileConfig& config, const wxString& path, Entries& out) {
    config.SetPath(path);
    const wxString prefix = path == "/" ? path : path + "/";
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstEntry(name, cookie); more; more = config.GetNextEntry(name, cookie)) {
        wxString value;
        config.Read(name, &value);
        out[prefix + name] = value;
    }
    for (const wxString& g : subgroup_names(config)) collect(config, prefix + g, out);
}

// Taken on the folder of config.ini while a save reads, merges and replaces it, so
// that two editors saving at the same moment do not each miss the other's change.
class FolderLock {
public:
    explicit FolderLock(const wxString& file) {
        m_fd = ::open(file.BeforeLast('/').fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0) return;
        const auto until = std::chrono::steady_clock::now() + kLockWait;
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(kLockPoll);
    }
    ~FolderLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd = -1;
};

}  // namespace

ConfigStore::ConfigStore(wxFileConfig& config, const wxString& path)
    : m_config(config), m_path(path), m_base(EntriesOf(config)) {
    bool present = false;
    if (!read_config_text(m_path, m_text, &present)) m_text.clear();
    m_seen = present;
    m_mark = ReadMark();
}

std::string ConfigStore::ReadMark() const {
    const std::vector<wxString> lines = read_state_lines(MarkPath());
    return lines.empty() ? std::string() : lines.front().utf8_string();
}

ConfigStore::Entries ConfigStore::EntriesOf(wxFileConfig& config) {
    const StoredValues stored(config);
    Entries entries;
    collect(config, "/", entries);
    return entries;
}

void ConfigStore::Merge(const Entries& base, const Entries& mine, wxFileConfig& theirs, bool recreated) {
    ConfigTarget target{theirs};
    merge_into(base, mine, target, recreated);
}

Result ConfigStore::Save() {
    FolderLock lock(m_path);
    Entries mine = EntriesOf(m_config);
    std::string bytes;
    bool present = true;
    const Result read = read_config_text(m_path, bytes, &present);
    if (!read)
        {
        const Error& e = read.error();
        return Error(e.kind(), e.subject(), trf("%s; it is left as it is", e.detail()), e.sysError());
    }
    // Another editor wrote the file anew since this one last saved: what it lacks of
    // this editor's picture was never deleted, and comes back.
    const std::string mark = ReadMark();
    const bool recreated = present && mark != m_mark;
    // Nothing of this editor's to lay over the file: it stays as it is, untouched.
    if (present && mine == m_base && !recreated) return Result();
    // A file removed meanwhile comes back as this editor last saw it.
    IniEdit edit(present ? std::move(bytes) : m_text);
    std::unique_ptr<wxFileConfig> theirs;
    Entries merged;
    std::string written;
    if (edit.Plain()) {
        EditTarget target{edit};
        merge_into(m_base, mine, target, recreated);
        if (Result r = save_config(edit, m_path, &written); !r) return r;
        merged = target.Sentences();
    } else {
        // What only wxFileConfig's own arrays settle ("!" entries, ...) goes through it.
        theirs = config_from_bytes(edit.Source());
        Merge(m_base, mine, *theirs, recreated);
        if (Result r = save_config(*theirs, m_path, &written); !r) return r;
        merged = sentence_entries(*theirs);
    }
    m_text = std::move(written);
    m_mark = mark;
    // Only a file this editor had seen comes back anew; its first one is no news to anyone.
    if (!present && m_seen) {
        // The other editors learn from the mark that this file lacks what only they saw.
        const std::string fresh = wxString::Format("%ld %lld\n", long(::getpid()),
            (long long)std::chrono::steady_clock::now().time_since_epoch().count()).utf8_string();
        if (safe_replace_contents(MarkPath(), fresh)) m_mark = fresh.substr(0, fresh.size() - 1);
    }
    m_seen = true;
    // This editor now holds the user sentences the file holds, the other editors' too.
    // Its configuration is as `mine` read it: only what differs is changed.
    bool changed = false;
    for (const auto& entry : mine)
        if (is_sentence_key(entry.first) && !merged.count(entry.first)) {
            m_config.DeleteEntry(entry.first, false);
            changed = true;
        }
    for (const auto& [key, value] : merged) {
        const auto m = mine.find(key);
        if (m == mine.end() || m->second != value) {
            m_config.Write(key, value);
            changed = true;
        }
    }
    m_base = changed ? EntriesOf(m_config) : std::move(mine);
    return Result();
}
