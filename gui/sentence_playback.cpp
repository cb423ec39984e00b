#include "gui/sentence_playback.h"

#include <string>

#include "audio/sentence_player.h"
#include "io/file_names.h"
#include "voice/voice_set.h"

void play_sentence(const VoiceSet& set, const std::vector<long>& numbers) {
    std::vector<std::string> paths;
    paths.reserve(numbers.size());
    for (long n : numbers) paths.push_back(file_name_bytes(set.SamplePath(n)));
    play_sentence_files(paths);
}
