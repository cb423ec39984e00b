#include "gui/sentence_playback.h"

#include <string>

#include "audio/sentence_player.h"
#include "voice/names.h"
#include "io/file_names.h"

void play_sentence(const wxString& sampleBase, const std::vector<long>& numbers) {
    std::vector<std::string> paths;
    paths.reserve(numbers.size());
    for (long n : numbers) paths.push_back(file_name_bytes(sample_file_path(sampleBase, n)));
    play_sentence_files(paths);
}
