// The commands that play, record or convert sound. They live in a second program,
// tembrix-vpm-sound, the only one that loads the sound layer (SDL and what it
// pulls in) and the audio-file libraries: every other command starts without them. tembrix-vpm hands such a
// command over by exec, so its arguments, output and exit status are the helper's.
// A new sound command joins by a line here and its implementation in the helper.
#pragma once

struct SoundCommand {
    const char* name;
    const char* summary;
};

inline constexpr SoundCommand kSoundCommands[] = {
    {"play", "FILE --sample N | --sentence N: play to the end"},
    {"replace", "FILE N AUDIO [--no-trim] [--no-loudness]: sample N from any audio file"},
    {"revert", "FILE N: sample N back from the voice file the set was extracted from"},
    {"check", "FILE [--strict] [--fix]: format, length, loudness, peak and problems of each sample"},
    {"record", "FILE N --seconds S [--device NAME]: sample N from the microphone"},
    {"devices", "list the playback and capture devices"},
};

// The helper's file name; it is looked for beside tembrix-vpm, then in
// ../libexec/tembrix/ from there (where an installation puts it).
inline constexpr char kSoundHelper[] = "tembrix-vpm-sound";
