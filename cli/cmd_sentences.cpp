// tembrix-vpm sentences: the voice file's sentence rows, as the sentence list shows them.
#include <algorithm>
#include <cstdio>
#include <wx/translation.h>

#include "cli/commands.h"
#include "io/file_names.h"
#include "voice/identify.h"
#include "sentences/sentence_table.h"
#include "io/byte_source.h"
#include "voice/header.h"

namespace {

// The sentence table the window's list would hold for FILE: that of the work folder's
// set, or of the first HeaderSize + 8 bytes of a voice file (what an extract writes);
// `samples` receives the number of samples its header announces.
Expected<SentenceTable> sentences_of(const wxString& file, uint32_t& samples) {
    if (!names_voice_file(file)) {
        Expected<VoiceSet> set = open_voice_set(file);
        if (!set) return set.error();
        samples = uint32_t(set->SampleCount());
        return set->Sentences();
    }
    Expected<std::unique_ptr<FileSource>> voice = FileSource::Open(file);
    if (!voice) return voice.error();
    Expected<HeaderImage> image = read_header_image(**voice, true, file);
    if (!image) return image.error();
    samples = image->header.SampleCount;
    // Only a full match gives the list a language; without one its rows read "Sentence #NNN".
    SentenceTable table;
    table.SetImage(std::move(image->bytes), match_voice(cli_catalogue(), image->header).full);
    return table;
}

}  // namespace

int cmd_sentences(const Args& args) {
    const bool filtered = args.has("--sample");
    const long sample = args.whole("--sample");
    const wxString file = file_name_text(args.text("FILE"));
    uint32_t samples = 0;
    Expected<SentenceTable> sentences = sentences_of(file, samples);
    if (!sentences) return fail(sentences.error());
    // A number the voice has no sample for is refused, as play refuses it.
    if (filtered && uint64_t(sample) > samples)
        return fail(wxString::Format(_("'%s' has no sample %ld (it holds %u)"), file, sample, unsigned(samples)));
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
