// What a take must have before it can become a sample: enough frames to be heard,
// and sound rather than a constant level.
#pragma once
#include <wx/string.h>
#include "convert/audio_frames.h"
#include "io/result.h"

// The shortest take that makes a sample: a few frames would be written as a
// sample of 0.0 s that the device plays as nothing.
constexpr double kMinTakeSeconds = 0.010;

// Refuses (naming `subject`) a take shorter than kMinTakeSeconds, and one whose
// every channel stays at one level (a DC offset, which levelling would turn into a
// full-scale click), with the reason in one line.
Result check_take_has_sound(const AudioFrames& take, const wxString& subject);
