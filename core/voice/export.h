// Export: rebuild a voice file from a work folder.
#pragma once
#include <functional>
#include <wx/string.h>

#include "io/result.h"

struct ExportObserver {
    std::function<void()> started;   // the temporary target exists; the header is copied next
    // Sample file n is open and measured; its bytes are copied next.
    std::function<void(long n)> measured;
};

class VoiceSet;

// Writes `target` from the set's header image (its first HeaderSize bytes, as the
// image is on disk now) and its sample files 1..SampleCount, the header size and
// sample count being those of the set's language; each file is opened once and copied
// in the kernel where it can be. The target is replaced only when the new file is
// complete and on disk; on failure it is left untouched. Refused when the voice was
// not identified, and when info and extract would refuse the result (a header size
// below kMinHeaderSize, no sample), before anything is written.
Result export_voice(const VoiceSet& set, const wxString& target, const ExportObserver& observer = {});
