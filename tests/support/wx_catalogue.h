// The catalogue as reading a configuration through wxFileConfig gives it, one
// wxConfigBase read per key: the loader as it was before the catalogue read INI
// text itself. The tests compare with it, and the benchmarks time it as the before.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "config/configuration.h"
#include "lang/language.h"

namespace wx_catalogue {

// Fields left unset keep these defaults, as the loader gives a group without them.
struct Record {
    wxString key;
    wxString Name = "No long name";
    int32_t SampleCount = 0, HeaderSize = 0, Tatoo = 0, LangId = 0;
    std::vector<wxString> texts;
};
using Records = std::vector<Record>;

// Lowercases ASCII A–Z and the Latin-1 range 0xC0–0xDE except 0xD7, by adding 0x20.
inline wxUniChar::value_type fold(wxUniChar::value_type c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

// Orders case-insensitively, shorter first on a common prefix, then by exact comparison, so "DE"
// sorts before "de" and the order is total.
inline bool group_less(const wxString& a, const wxString& b) {
    const size_t n = std::min(a.length(), b.length());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = fold(a[i].GetValue()), cb = fold(b[i].GetValue());
        if (ca != cb) return ca < cb;
    }
    if (a.length() != b.length()) return a.length() < b.length();
    return a < b;
}

// A missing or out-of-range value leaves `field` as it was.
inline bool read_int32(const wxConfigBase& config, const wxString& key, int32_t& field) {
    long v = 0;
    if (!config.Read(key, &v) || v < INT32_MIN || v > INT32_MAX) return false;
    field = int32_t(v);
    return true;
}

// Accepts up to UINT32_MAX and wraps it into int32, so 4294967295 is stored as -1.
inline bool read_tatoo(const wxConfigBase& config, const wxString& key, int32_t& field) {
    long v = 0;
    if (!config.Read(key, &v) || v < INT32_MIN || v > long(UINT32_MAX)) return false;
    field = int32_t(uint32_t(v));
    return true;
}

inline void reference_group(Records& catalogue, const wxConfigBase& config, const wxString& group) {
    // A repeated group name reuses its record, so later groups overwrite the fields they set.
    auto it = std::find_if(catalogue.begin(), catalogue.end(), [&](const Record& r) { return r.key == group; });
    if (it == catalogue.end()) {
        catalogue.push_back(Record());
        catalogue.back().key = group;
        it = catalogue.end() - 1;
    }
    Record& lang = *it;
    wxString prefix = group + "/";
    config.Read(prefix + "Name", &lang.Name);
    read_int32(config, prefix + "LangId", lang.LangId);
    read_int32(config, prefix + "HeaderSize", lang.HeaderSize);
    read_tatoo(config, prefix + "Tatoo", lang.Tatoo);
    wxString alias;
    // A Samples alias makes the count and texts come from that other group.
    if (config.Read(prefix + "Samples", &alias)) prefix = alias + "/";
    long n = 0;
    if (config.Read(prefix + "SampleCount", &n)) {
        if (n < 0) n = 0;
        // A count above kMaxSampleCount is ignored; a changed count clears every text, an
        // unchanged one keeps them for the reads below.
        if (n <= kMaxSampleCount && n != lang.SampleCount) {
            lang.SampleCount = int32_t(n);
            lang.texts.assign(size_t(n), wxString());
        }
    }
    for (int32_t i = 1; i <= lang.SampleCount; ++i)
        config.Read(prefix + wxString::Format("Sample_%03d", int(i)), &lang.texts[size_t(i - 1)]);
}

inline void reference_load(Records& catalogue, const std::string& text) {
    wxLogNull quiet;
    const wxAssertHandler_t asserts = wxSetAssertHandler(nullptr);  // "=value" lines assert
    wxMemoryInputStream in(text.data(), text.size());
    wxFileConfig config(in, wxConvISO8859_1);
    wxSetAssertHandler(asserts);
    // Keeps "$" in values literal; records are appended to `catalogue`, which is not cleared.
    config.SetExpandEnvVars(false);
    config.SetPath("Languages");
    std::vector<wxString> groups = subgroup_names(config);
    // Stable, so groups that compare equal keep their file order.
    std::stable_sort(groups.begin(), groups.end(), group_less);
    for (const wxString& g : groups) reference_group(catalogue, config, g);
}

}  // namespace wx_catalogue
