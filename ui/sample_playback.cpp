#include "ui/sample_playback.h"

#include "audio/sound.h"
#include "voice/names.h"

namespace {
// Samples are joined into one sound so that no gap opens between them. A
// malformed sentence may repeat a sample tens of thousands of times, so the
// joined sound is played and dropped whenever it reaches this length.
constexpr size_t kMaxJoinedSamples = size_t(60) * Sound::kRate;
}  // namespace

void play_samples(const wxString& sampleBase, const std::vector<long>& numbers) {
    Sound joined;
    for (long n : numbers) {
        const Sound sample(sample_file_path(sampleBase, n).utf8_string());
        if (!sample.IsOk()) continue;
        joined.Append(sample);
        if (joined.Samples().size() >= kMaxJoinedSamples) {
            joined.Play(Sound::SYNC);
            joined = Sound();
        }
    }
    if (joined.IsOk()) joined.Play(Sound::SYNC);
}
