// The window's words for the edits of sample files: status lines and the summary of
// a drop, made here so that tests can read them without a display.
#pragma once
#include <vector>
#include <wx/string.h>

#include "convert/replace_sample.h"
#include "edit/dropped_files.h"
#include "io/result.h"

// "Sample 042".
wxString sample_name(long n);
// "Sample 042 replaced (1.4 s, -0.3 LU)", "Sample 042 replaced (1.3 s, +0.0 LU)"; without
// the loudness when it was not levelled. The one line of a replace, in the window's
// status line and on the command line.
wxString replace_status(const ReplaceReport& report);
// "Sample 042 spoken (1.4 s, -0.3 LU)": the same for a sample spoken from its text.
wxString speak_status(const ReplaceReport& report);
// Why an operation failed, without the file it names: "only silence", "cannot open: No such file".
wxString failure_reason(const Result& result);

// One file of a drop that was converted.
struct DroppedReplace {
    wxString path;
    ReplaceReport report;
};

// What a drop did, in a few lines: the samples replaced and the files skipped, each
// with its reason.
wxString drop_summary(const std::vector<DroppedReplace>& replaced, const std::vector<SkippedFile>& skipped);
