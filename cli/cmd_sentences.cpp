// tembrix-vpm sentences: the voice file's sentence rows, as the sentence list shows them.
#include <algorithm>
#include <cstdio>

#include "cli/commands.h"
#include "voice/identify.h"
#include "sentences/sentence_table.h"
#include "io/byte_source.h"
#include "voice/header.h"

namespace {

// The sentence table the window's list would hold for FILE: that of the work folder's
// set, or of the first HeaderSize + 8 bytes of a voice file (what an extract writes).
Expected<SentenceTable> sentences_of(const wxString& file) {
    if (!names_voice_file(file)) {
        Expected<VoiceSet> set = open_voice_set(file);
        if (!set) return set.error();
        return set->Sentences();
    }
    Expected<std::unique_ptr<FileSource>> voice = FileSource::Open(file);
    if (!voice) return voice.error();
    Expected<HeaderImage> image = read_header_image(**voice, true, file);
    if (!image) return image.error();
    // Only a full match gives the list a language; without one its rows read "Sentence #NNN".
    SentenceTable table;
    table.SetImage(std::move(image->bytes), match_voice(cli_catalogue(), image->header).full);
    return table;
}

}  // namespace

int cmd_sentences(const Args& args) {
    const bool filtered = args.has("--sample");
    const long sample = args.whole("--sample");
    Expected<SentenceTable> sentences = sentences_of(from_utf8(args.text("FILE")));
    if (!sentences) return fail(sentences.error());
    const SentenceTable& table = *sentences;

    std::vector<int> rows;
    if (!filtered) {
        rows = table.RowsFor(-1);
    } else {
        // The filter choice offers only the used samples; any other number selects nothing.
        const std::vector<int>& used = table.UsedSamples();
        if (std::binary_search(used.begin(), used.end(), sample - 1)) rows = table.RowsFor(int(sample - 1));
    }
    for (int slot : rows) print_line(table.RowText(slot));
    return kExitOk;
}
