#include "gui/sentence_playback.h"

#include <string>

#include "audio/sentence_player.h"
#include "voice/names.h"

void play_sentence(const wxString& sampleBase, const std::vector<long>& numbers) {
    std::vector<std::string> paths;
    paths.reserve(numbers.size());
    for (long n : numbers) paths.push_back(sample_file_path(sampleBase, n).utf8_string());
    play_sentence_files(paths);
}
