// Playing a sentence of the loaded set from the window's lists.
#pragma once
#include <vector>
#include <wx/string.h>

// Plays sample numbers `numbers` (1-based) of the set `sampleBase` as one sentence
// and returns when it has been heard; missing or unreadable samples are skipped.
void play_sentence(const wxString& sampleBase, const std::vector<long>& numbers);
