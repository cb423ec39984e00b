// Export: rebuild a voice file from a work folder.
#pragma once
#include <cstdint>
#include <functional>
#include <wx/string.h>

#include "io/result.h"

struct ExportObserver {
    std::function<void()> started;   // the temporary target exists; the header is copied next
    // Sample file n is open and measured; its bytes are copied next.
    std::function<void(long n)> measured;
};

// Writes `target` from the header image (its first `headerSize` bytes) and sample
// files 1..`sampleCount` of `sampleBase`, each opened once and copied in the kernel
// where it can be. The target is replaced only when the new file is complete and on
// disk; on failure it is left untouched. A voice that info and extract would refuse
// (a header size below kMinHeaderSize, no sample) is refused before anything is written.
Result export_voice(const wxString& sampleBase, int32_t headerSize, int32_t sampleCount, const wxString& target,
                    const ExportObserver& observer = {});

class VoiceSet;
// The same for an open set, with the header size and sample count of its language;
// Refused when its voice was not identified.
Result export_voice(const VoiceSet& set, const wxString& target, const ExportObserver& observer = {});
