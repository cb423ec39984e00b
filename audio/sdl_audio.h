// The one set-up of SDL's audio, for playback and capture alike: the hints SDL must
// see before it starts, and a counted reference on its audio subsystem.
#pragma once
#include "base/expected.h"

namespace sdl_audio {

// Sets the hints; every start of the subsystem sets them first.
void set_hints();
// Takes one reference on SDL's audio subsystem, starting it with the first. Fails
// (NoDevice) when the audio system cannot start; `what` begins the detail ("no audio
// output", "no audio system"), SDL's reason ends it.
Result acquire(const char* what);
// Gives back one reference taken by acquire(); the subsystem stops with the last.
void release();

}  // namespace sdl_audio
