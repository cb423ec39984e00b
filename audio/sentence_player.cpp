#include "audio/sentence_player.h"

namespace {
constexpr size_t kMaxJoinedFrames = size_t(kMaxSentenceSeconds) * Sound::kRate;
}  // namespace

bool join_sentence(size_t count, const std::function<bool(size_t part, Sound& sound)>& load, Sound& joined) {
    joined = Sound();
    for (size_t i = 0; i < count && joined.Samples().size() < kMaxJoinedFrames; ++i) {
        Sound part;
        if (!load(i, part)) return false;
        if (part.IsOk()) joined.Append(part, kMaxJoinedFrames);
    }
    return true;
}

void play_sentence_files(const std::vector<std::string>& paths) {
    Sound joined;
    join_sentence(paths.size(), [&](size_t i, Sound& sound) {
        sound.Create(paths[i]).discard();  // a part that cannot be decoded is skipped
        return true;
    }, joined);
    // The window plays a sentence without a word on failure: no device, no sound.
    if (joined.IsOk()) joined.Play(Sound::SYNC).discard();
}
