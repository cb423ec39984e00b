/*
 * Concatenates a sentence's decoded parts into one sound, capped at 60 s × 48000 = 2,880,000
 * frames.
 */
#include "audio/sentence_player.h"

namespace {
constexpr size_t kMaxJoinedFrames = size_t(kMaxSentenceSeconds) * Sound::kRate;
}  // namespace

bool join_sentence(size_t count, const std::function<bool(size_t part, Sound& sound)>& load, Sound& joined) {
    joined = Sound();
    // Once the cap is reached, later parts are never loaded.
    for (size_t i = 0; i < count && joined.Samples().size() < kMaxJoinedFrames; ++i) {
        Sound part;
        if (!load(i, part)) return false;
        if (part.IsOk()) joined.Append(part, kMaxJoinedFrames);
    }
    return true;
}
