// Taking samples back from the voice file a work folder was imported from (the
// work folder's path plus ".vpm"), and telling which samples differ from it.
#pragma once
#include <vector>
#include <wx/string.h>
#include "io/result.h"

// The voice file a work folder was imported from: the folder's path plus ".vpm".
wxString original_voice_path(const wxString& sampleBase);

// True when that voice file is there, is a well-formed voice file, and its header
// (the first HeaderSize + 8 bytes) equals the work folder's header image byte for byte.
bool can_revert(const wxString& sampleBase);

// Writes sample `n` back as the voice file holds it. Fails, changing nothing, when
// can_revert() does not hold or `n` is outside 1..SampleCount.
Result revert_sample(const wxString& sampleBase, long n);

// The numbers of the samples whose file is missing or differs from the voice
// file's copy, ascending; none when can_revert() does not hold.
std::vector<long> changed_samples(const wxString& sampleBase);
