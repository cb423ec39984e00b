// A Sound made as the window and the tool make one: the core decodes a file (or
// bytes, or a stretch of a voice file) into playback frames, the sound layer takes
// them. For targets that link both tembrix_core and tembrix_audio.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "convert/playback_frames.h"

namespace playback_sound {

inline Result into(const Result& loaded, const std::vector<float>& frames, Sound& sound) {
    if (!loaded) {
        sound = Sound();
        return loaded;
    }
    return sound.Create(frames);
}

inline Result load(const std::string& path, Sound& sound) {
    std::vector<float> frames;
    const Result r = load_playback(wxString::FromUTF8(path), frames);
    return into(r, frames, sound);
}

inline Result load(const std::string& path, uint64_t offset, uint64_t length, Sound& sound) {
    std::vector<float> frames;
    const Result r = load_playback(wxString::FromUTF8(path), offset, length, frames);
    return into(r, frames, sound);
}

inline Result load(const void* data, size_t size, Sound& sound) {
    std::vector<float> frames;
    const Result r = load_playback(data, size, frames);
    return into(r, frames, sound);
}

inline Sound of(const void* data, size_t size) {
    Sound sound;
    load(data, size, sound).discard();  // a sound that cannot be made is not ok
    return sound;
}

}  // namespace playback_sound
