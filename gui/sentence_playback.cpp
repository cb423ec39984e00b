#include "gui/sentence_playback.h"

#include "audio/sentence_player.h"
#include "convert/playback_frames.h"
#include "voice/voice_set.h"

void play_sentence(const VoiceSet& set, const std::vector<long>& numbers) {
    Sound joined;
    join_sentence(numbers.size(), [&](size_t i, Sound& sound) {
        std::vector<float> frames;
        // A part that cannot be decoded, or is too long to play, is skipped.
        if (load_playback(set.SamplePath(numbers[i]), frames)) sound.Create(frames).discard();
        return true;
    }, joined);
    // The window plays a sentence without a word on failure: no device, no sound.
    if (joined.IsOk()) joined.Play(Sound::SYNC).discard();
}
