// Taking samples back from the voice file a work folder was extracted from, and
// telling which samples differ from it.
#pragma once
#include <vector>

#include "io/result.h"

class VoiceSet;

// True when the set's voice file is there, is a well-formed voice file, and its
// header (the first HeaderSize + 8 bytes) equals the work folder's header image byte
// for byte, the language ID (byte 18) aside.
bool can_revert(const VoiceSet& set);

// Writes sample `n` back as the voice file holds it. Fails, changing nothing, when
// can_revert() does not hold or `n` is outside 1..SampleCount.
Result revert_sample(const VoiceSet& set, long n);

// The numbers of the samples whose file is missing or differs from the voice
// file's copy, ascending; none when can_revert() does not hold.
std::vector<long> changed_samples(const VoiceSet& set);
