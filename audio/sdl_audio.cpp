#include "audio/sdl_audio.h"

#include <SDL.h>

#include <string>

namespace sdl_audio {

void set_hints() {
    // Override: SDL must never take SIGINT/SIGTERM from the application.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    // Defaults only: an environment variable of the same name still wins.
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tembrix");
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "ignorezero");  // exact ADPCM length, survive fact=0
    // SDL's default drops a whole incomplete ADPCM block, which is how many encoders
    // end a file: the end of the word would be lost.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropframe");
}

Result acquire(const char* what) {
    set_hints();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Error(Failure::NoDevice, {}, std::string(what) + ": " + SDL_GetError());
    return Result();
}

void release() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);  // also drops the EVENTS reference AUDIO took
}

}  // namespace sdl_audio
