// tembrix-vpm sentences: the voice file's sentence rows, as the sentence list shows them.
#include <algorithm>
#include <cstdio>

#include "cli/commands.h"
#include "lang/identify.h"
#include "sentences/sentence_table.h"
#include "io/byte_source.h"
#include "voice/header.h"
#include "voice/names.h"

namespace {

// The header image the sentence list would hold for FILE: the first HeaderSize + 8
// bytes of a voice file (what an import writes), or the work folder's header image.
bool read_image(const Target& target, std::vector<uint8_t>& image, wxString& reason) {
    if (target.isVoiceFile) {
        auto src = open_source(target.path, "", reason);
        if (!src) return false;
        VoiceHeader header;
        wxString why;
        if (!check_voice_file(*src, header, nullptr, &why)) {
            reason = "'" + target.path + "': " + why;
            return false;
        }
        image.resize(size_t(header.HeaderSize) + kSampleEntrySize);
        if (!src->read_at(0, image.data(), image.size())) {
            reason = "cannot read '" + target.path + "'";
            return false;
        }
        return true;
    }
    const wxString path = header_image_path(target.sampleBase);
    auto src = open_source(path, "header image", reason);
    if (!src) return false;
    // Nothing past the furthest reach of a sentence is ever read.
    image.resize(size_t(std::min<uint64_t>(src->size(), kSentenceImageReach)));
    if (!image.empty() && !src->read_at(0, image.data(), image.size())) {
        reason = "cannot read header image '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace

int cmd_sentences(const Args& args) {
    const bool filtered = args.has("--sample");
    const long sample = args.whole("--sample");
    Target target;
    wxString reason;
    if (!resolve_target(from_utf8(args.text("FILE")), target, reason)) return fail(reason);
    std::vector<uint8_t> image;
    if (!read_image(target, image, reason)) return fail(reason);

    // Only a full match gives the list a language; without one its rows read "Sentence #NNN".
    const Identification id = identify_header(cli_catalogue(), MemorySource(image.data(), image.size()));
    SentenceTable table;
    table.SetImage(std::move(image), id.full);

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
