/*
 * Compares a voice file with the work folder an extract of it made, reading both piecewise. The
 * voice file is checked first, keeping its sample table. The folder's header image and each sample
 * file present are then compared against the matching byte ranges of the voice. find_work_changes
 * collects the differences in a WorkChanges, and work_changes_text turns them into one
 * translatable phrase.
 */
#include "voice/work_changes.h"

#include <sys/stat.h>

#include <memory>

#include "io/byte_source.h"
#include "voice/header.h"
#include "voice/names.h"
#include "voice/sample_match.h"

namespace {
bool is_there(const wxString& path) {
    struct stat st;
    // lstat does not follow a link, so a link that points nowhere still counts as there.
    return ::lstat(path.fn_str(), &st) == 0;
}
}  // namespace

Expected<WorkChanges> find_work_changes(const wxString& voicePath) {
    Expected<std::unique_ptr<FileSource>> opened = FileSource::Open(voicePath);
    if (!opened) return opened.error();
    const FileSource& voice = **opened;
    std::vector<SampleEntry> table;
    const Expected<VoiceHeader> header = check_voice_file(voice, &table);
    if (!header)
        return fail(Failure::Malformed, voicePath, from_utf8(trf("not a voice file: %s", header.error().detail())));

    WorkChanges changes;
    const wxString folder = work_folder_of(voicePath);
    changes.folderExists = !folder.empty() && is_there(folder);
    // A missing folder holds nothing to overwrite, so the other fields keep their defaults.
    if (!changes.folderExists) return changes;
    const wxString base = sample_base_of_folder(folder);
    const wxString image = header_image_path(base);
    const Expected<std::unique_ptr<FileSource>> imageFile = FileSource::Open(image);
    changes.headerImageUsable = imageFile && check_header_image(**imageFile).ok();
    // The header image holds the header and kSampleEntrySize bytes more, so that span of the voice
    // is what it must equal.
    changes.headerDiffers =
        changes.headerImageUsable && !same_bytes(voice, 0, uint64_t(header->HeaderSize) + kSampleEntrySize, **imageFile);
    for (size_t k = 0; k < table.size(); ++k) {
        const wxString path = sample_file_path(base, long(k + 1));
        // Table entry k is sample k + 1; a missing file is skipped, since an extract only brings
        // it.
        if (is_there(path) && !holds_voice_bytes(voice, table[k].offset, table[k].length, path))
            changes.samples.push_back(long(k + 1));
    }
    return changes;
}

wxString work_changes_text(const WorkChanges& changes, size_t listed) {
    std::string text;
    const size_t count = changes.samples.size();
    if (count > 0) {
        // "001, 002 and 003", or "001, 002 and 5 more": the list is joined, and the
        // number put in, by whole messages a translator can order.
        const size_t shown = count > listed ? listed : count;
        const auto number = [&](size_t i) { return wxString::Format("%03ld", changes.samples[i]).utf8_string(); };
        // With 3 samples and listed 12, "001, 002" is joined and "and 003" added; with 20, twelve
        // are joined, then "and 8 more".
        const size_t joined = shown == count ? shown - 1 : shown;  // the rest, if any, follow "and"
        std::string numbers = shown > 0 ? number(0) : std::string();
        for (size_t i = 1; i < joined; ++i) numbers += ", " + number(i);
        // TRANSLATORS: a list's last item after the others, as in "004, 007 and 041".
        if (shown == count && count > 1) numbers = trf("%s and %s", numbers, number(count - 1));
        if (shown < count) numbers = trf("%s and %d more", numbers, count - shown);
        // TRANSLATORS: voice samples (recordings), %s being their numbers.
        text = trf_n("sample %s", "samples %s", count, numbers);
    }
    if (changes.headerDiffers) {
        const std::string header = tr("the header image (language ID)");
        text = text.empty() ? header : trf("%s and %s", text, header);
    }
    return from_utf8(text);
}
