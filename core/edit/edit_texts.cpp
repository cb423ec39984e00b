#include "edit/edit_texts.h"

#include <cstring>
#include <wx/filename.h>

#include "convert/measure_text.h"

namespace {
// "(1.4 s, -0.3 LU)": the difference always signed, "+0.0 LU" when it rounds to nothing.
wxString measures(const ReplaceReport& r) {
    wxString text = "(" + seconds_text(r.seconds, 1);
    if (r.levelled) text << ", " << difference_text(r.loudnessDiffLu, "LU");
    return text + ")";
}

wxString file_name(const wxString& path) {
    const wxString name = wxFileName(path).GetFullName();
    return name.empty() ? path : name;
}

wxString plural(size_t n, const char* one, const char* many) {
    return wxString::Format("%zu %s", n, n == 1 ? one : many);
}
}  // namespace

wxString sample_name(long n) { return wxString::Format("Sample %03ld", n); }

wxString replace_status(const ReplaceReport& report) {
    return sample_name(report.number) + " replaced " + measures(report);
}

wxString speak_status(const ReplaceReport& report) { return sample_name(report.number) + " spoken " + measures(report); }

wxString failure_reason(const Result& result) {
    const wxString line = reason_of(result);
    return line.empty() ? message_of(result) : line;
}

wxString drop_summary(const std::vector<DroppedReplace>& replaced, const std::vector<SkippedFile>& skipped) {
    wxString text;
    if (!replaced.empty()) {
        text << plural(replaced.size(), "sample", "samples") << " replaced:\n";
        for (const DroppedReplace& d : replaced)
            text << wxString::Format("%03ld", d.report.number) << " from " << file_name(d.path) << " "
                 << measures(d.report) << "\n";
    }
    if (!skipped.empty()) {
        if (!text.empty()) text << "\n";
        text << plural(skipped.size(), "file", "files") << " skipped:\n";
        for (const SkippedFile& s : skipped) text << file_name(s.path) << ": " << s.why << "\n";
    }
    if (text.empty()) text = "Nothing was dropped.";
    text.Trim();
    return text;
}
