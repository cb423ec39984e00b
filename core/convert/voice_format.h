// The format a voice's samples are to have: what a replace writes and what the check
// holds every sample against.
#pragma once
#include <vector>

#include "convert/sample_survey.h"
#include "convert/wav_format.h"

class VoiceSet;

// The format of the voice file the work folder was extracted from (the one most of
// its samples share), when Revert could take samples back from it: it is the voice,
// however many of the folder's samples were replaced by hand. Else the format most
// of the folder's `samples` share (see shared_format; `prefer` breaks a tie). False
// when neither gives one.
bool voice_format(const VoiceSet& set, const std::vector<SampleFacts>& samples, long prefer, WavFormat& out);
