#include "edit/dropped_files.h"

#include <algorithm>
#include <map>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "base/translate.h"
#include "i18n/number_text.h"
#include "voice/voice_set.h"

namespace {
// Longer runs of digits are no sample numbers (a date, a take id).
constexpr size_t kMaxNumberDigits = 4;

bool is_digit(wxUniChar c) { return c >= '0' && c <= '9'; }

// The run of digits at `at` and its length; 0 when it is no number (none, or too long).
long number_at(const wxString& s, size_t at, size_t& length) {
    length = 0;
    while (at + length < s.length() && is_digit(s[at + length])) ++length;
    if (length == 0 || length > kMaxNumberDigits) return 0;
    long v = 0;
    s.Mid(at, length).ToLong(&v);
    return v;
}
}  // namespace

long sample_number_in_name(const wxString& path) {
    // Only the three forms a user is told of count: a number in any other place of a
    // name ("Kilometer (2)", "take 12 v2") is part of the words, not a sample number.
    const wxString stem = wxFileName(path).GetName();
    size_t length = 0;
    // "042"
    long n = number_at(stem, 0, length);
    if (n && length == stem.length()) return n;
    // "042 - text"
    if (n) {
        const wxString rest = stem.Mid(length).Trim(false);
        return rest.StartsWith("-") ? n : 0;
    }
    // "sample_042", as the files of a work folder are named
    const wxString prefix = "sample";
    if (stem.length() > prefix.length() + 1 && stem.Left(prefix.length()).Lower() == prefix &&
        (stem[prefix.length()] == '_' || stem[prefix.length()] == ' ')) {
        n = number_at(stem, prefix.length() + 1, length);
        if (n && prefix.length() + 1 + length == stem.length()) return n;
    }
    return 0;
}

bool opens_as_voice(const wxString& path) {
    if (VoiceSet::NamesVoiceFile(path)) return wxFileExists(path);
    return header_image_named_by(path);
}

DropPlan plan_drop(const wxArrayString& paths, long target, const VoiceSet* set) {
    const long sampleCount = set ? set->SampleCount() : 0;
    DropPlan plan;
    if (paths.size() == 1) {
        if (target > 0 && target <= sampleCount && !VoiceSet::NamesVoiceFile(paths[0])) {
            plan.replace.push_back({target, paths[0]});
            return plan;
        }
        if (opens_as_voice(paths[0])) {
            plan.open = paths[0];
            return plan;
        }
    }

    std::map<long, std::vector<wxString>> byNumber;
    for (const wxString& path : paths) {
        const long n = sample_number_in_name(path);
        wxString why;
        if (sampleCount <= 0)
            // TRANSLATORS: why a dropped file was skipped, shown after its name: "042.wav: no voice is loaded".
            why = from_utf8(tr("no voice is loaded"));
        else if (wxDirExists(path))
            // TRANSLATORS: why a dropped file was skipped, shown after its name: "Takes: a folder"
            // (the dropped item is a folder).
            why = from_utf8(tr("a folder"));
        else if (VoiceSet::NamesVoiceFile(path))
            // TRANSLATORS: why a dropped file was skipped, shown after its name.
            why = from_utf8(tr("a voice file: drop it alone to open it"));
        else if (n == 0)
            // TRANSLATORS: why a dropped file was skipped, shown after its name.
            why = from_utf8(tr("no sample number in its name"));
        else if (n > sampleCount)
            // TRANSLATORS: why a dropped file was skipped: "this voice has no sample 950 (it has 1 to 600)".
            why = from_utf8(trf("this voice has no sample %s (it has 1 to %d)", three_digits(n), sampleCount));
        if (why.empty())
            byNumber[n].push_back(path);
        else
            plan.skipped.push_back({path, why});
    }
    for (const auto& [n, named] : byNumber) {
        if (named.size() == 1) {
            plan.replace.push_back({n, named.front()});
            continue;
        }
        for (const wxString& path : named)
            // TRANSLATORS: why a dropped file was skipped, shown after its name: "...name sample 042".
            plan.skipped.push_back({path, from_utf8(trf("several dropped files name sample %s", three_digits(n)))});
    }
    // Skips keep the order of the drop, whatever step found them.
    std::stable_sort(plan.skipped.begin(), plan.skipped.end(), [&paths](const SkippedFile& a, const SkippedFile& b) {
        return paths.Index(a.path) < paths.Index(b.path);
    });
    return plan;
}
