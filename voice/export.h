// Export: rebuild a voice file from a work folder.
#pragma once
#include <functional>
#include <wx/string.h>
#include "voice/import.h"  // StatusFn

struct language_t;

struct ExportResult {
    bool ok = false;
    wxString message;  // "Exporting VPM file... Done!" or "Exporting VPM file... Failed"
    wxString detail;   // one line saying why it failed (for the command line)
};

struct ExportObserver {
    StatusFn status;               // "Exporting VPM file...", "... Done!", "... Failed"
    std::function<void()> measured; // the sample files are measured and about to be copied
};

// Writes `target` from the header image and sample files 1..SampleCount of
// `sampleBase`, with HeaderSize and SampleCount of `language`. The target is
// replaced only when the new file is complete; on failure it is left untouched.
ExportResult export_voice(const wxString& sampleBase, const language_t& language,
                          const wxString& target, const StatusFn& status = {});
ExportResult export_voice(const wxString& sampleBase, const language_t& language,
                          const wxString& target, const ExportObserver& observer);
