// What a work folder holds that extracting its voice file again would overwrite:
// the header image and the sample files that are there and differ from the voice.
#pragma once
#include <vector>
#include <wx/string.h>

#include "io/result.h"

struct WorkChanges {
    bool folderExists = false;
    // A header image that is not one (cut short, say) holds nothing of the user's: an
    // extract may write it, and the set cannot be opened without it.
    bool headerImageUsable = false;
    bool headerDiffers = false;   // the header image is usable and differs (a language change, say)
    std::vector<long> samples;    // sample files that are there and differ, ascending

    // Something an extract would overwrite. Missing files are no work: an extract brings them.
    bool Any() const { return headerDiffers || !samples.empty(); }
};

// Compares the work folder of `voicePath` with the voice file, file by file, without
// holding either whole. Fails only when the voice file cannot be read or is malformed.
Expected<WorkChanges> find_work_changes(const wxString& voicePath);

// "samples 041, 042 and 117", "sample 041", with "the header image (language ID)" when
// it differs; at most `listed` numbers, then "and N more".
wxString work_changes_text(const WorkChanges& changes, size_t listed = 12);
