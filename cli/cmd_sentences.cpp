// tembrix-vpm sentences: the voice file's sentence rows, as the sentence list shows them.
#include <algorithm>
#include <cstdio>

#include "cli/commands.h"
#include "voice/identify.h"
#include "sentences/sentence_table.h"
#include "io/byte_source.h"
#include "voice/header.h"

namespace {

const char kUsage[] = "tembrix-vpm sentences FILE [--sample N]";

void print_help() {
    std::printf(
        "usage: %s\n"
        "Prints the 194 sentences of a voice file, one a line, exactly as the editor's sentence\n"
        "list shows them. FILE is a .vpm voice file or a file of a work folder (its header image\n"
        "is read). Without a matching language the lines read \"Sentence #NNN\".\n"
        "  --sample N   only the sentences that use sample number N (1-based, as the filter\n"
        "               choice lists it); none when no sentence uses it\n",
        kUsage);
}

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
    if (wants_help(args)) {
        print_help();
        return kExitOk;
    }
    std::string file;
    bool haveFile = false;
    bool filtered = false;
    long sample = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--sample") {
            if (filtered) return usage_error("sentences", kUsage, "--sample given twice");
            if (i + 1 >= args.size()) return usage_error("sentences", kUsage, "--sample needs a sample number");
            if (!parse_long(args[i + 1], sample) || sample < 1)
                return usage_error("sentences", kUsage,
                                   "--sample takes a sample number from 1 up, not '" + from_utf8(args[i + 1]) + "'");
            filtered = true;
            ++i;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("sentences", kUsage, "unknown option '" + from_utf8(a) + "'");
        } else if (haveFile) {
            return usage_error("sentences", kUsage, "more than one FILE");
        } else {
            file = a;
            haveFile = true;
        }
    }
    if (!haveFile) return usage_error("sentences", kUsage, "FILE is missing");

    Expected<SentenceTable> sentences = sentences_of(from_utf8(file));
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
