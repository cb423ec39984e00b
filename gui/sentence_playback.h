// Playing a sentence of the loaded set from the window's lists.
#pragma once
#include <vector>

class VoiceSet;

// Plays sample numbers `numbers` (1-based) of `set` as one sentence and returns when
// it has been heard; missing or unreadable samples are skipped.
void play_sentence(const VoiceSet& set, const std::vector<long>& numbers);
