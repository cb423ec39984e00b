// Synchronous playback of a run of samples, as a sentence speaks them.
#pragma once
#include <vector>
#include <wx/string.h>

// Plays sample numbers `numbers` (1-based) of the set `sampleBase` one after the
// other, without gaps, and returns when the last has been heard. Missing or
// unreadable sample files are skipped silently.
void play_samples(const wxString& sampleBase, const std::vector<long>& numbers);
