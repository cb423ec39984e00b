#include "edit/edit_texts.h"

#include <cstring>
#include <wx/filename.h>

#include "base/translate.h"
#include "convert/measure_text.h"
#include "i18n/number_text.h"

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
}  // namespace

// TRANSLATORS: a sample of the voice by its number: "Sample 042".
wxString sample_name(long n) { return from_utf8(trf("Sample %s", three_digits(n))); }

wxString replace_status(const ReplaceReport& report) {
    // TRANSLATORS: the sample's number, then its length and loudness change:
    // "Sample 042 replaced (1.4 s, -0.3 LU)".
    return from_utf8(trf("Sample %s replaced %s", three_digits(report.number), measures(report).utf8_string()));
}

wxString speak_status(const ReplaceReport& report) {
    // TRANSLATORS: the sample's number, then its length and loudness change:
    // "Sample 042 spoken (1.4 s, -0.3 LU)".
    return from_utf8(trf("Sample %s spoken %s", three_digits(report.number), measures(report).utf8_string()));
}

wxString failure_reason(const Result& result) {
    const wxString line = reason_of(result);
    return line.empty() ? message_of(result) : line;
}

wxString drop_summary(const std::vector<DroppedReplace>& replaced, const std::vector<SkippedFile>& skipped) {
    wxString text;
    if (!replaced.empty()) {
        text << from_utf8(trf_n("%d sample replaced:", "%d samples replaced:", replaced.size(), replaced.size()))
             << "\n";
        for (const DroppedReplace& d : replaced)
            // TRANSLATORS: one line of a drop's summary: sample number, file name, length and loudness:
            // "042 from take.wav (1.4 s, -0.3 LU)".
            text << from_utf8(trf("%s from %s %s", three_digits(d.report.number), file_name(d.path).utf8_string(),
                                  measures(d.report).utf8_string()))
                 << "\n";
    }
    if (!skipped.empty()) {
        if (!text.empty()) text << "\n";
        text << from_utf8(trf_n("%d file skipped:", "%d files skipped:", skipped.size(), skipped.size())) << "\n";
        for (const SkippedFile& s : skipped) text << file_name(s.path) << ": " << s.why << "\n";
    }
    if (text.empty()) text = from_utf8(tr("Nothing was dropped."));
    text.Trim();
    return text;
}
