#include "voice/work_changes.h"

#include <sys/stat.h>

#include <memory>

#include "io/byte_source.h"
#include "voice/header.h"
#include "voice/names.h"

namespace {
// True when `path` is a file that holds exactly `length` bytes of `voice` at `offset`.
bool holds(const ByteSource& voice, uint64_t offset, uint64_t length, const wxString& path) {
    const Expected<std::unique_ptr<FileSource>> file = FileSource::Open(path);
    return file && same_bytes(voice, offset, length, **file);
}

bool is_there(const wxString& path) {
    struct stat st;
    return ::lstat(path.fn_str(), &st) == 0;
}
}  // namespace

Expected<WorkChanges> find_work_changes(const wxString& voicePath) {
    Expected<std::unique_ptr<FileSource>> opened = FileSource::Open(voicePath);
    if (!opened) return opened.error();
    const FileSource& voice = **opened;
    std::vector<SampleEntry> table;
    const Expected<VoiceHeader> header = check_voice_file(voice, &table);
    if (!header) return fail(Failure::Malformed, voicePath, "not a voice file: " + from_utf8(header.error().detail()));

    WorkChanges changes;
    const wxString folder = work_folder_of(voicePath);
    changes.folderExists = !folder.empty() && is_there(folder);
    if (!changes.folderExists) return changes;
    const wxString base = sample_base_of_folder(folder);
    const wxString image = header_image_path(base);
    const Expected<std::unique_ptr<FileSource>> imageFile = FileSource::Open(image);
    changes.headerImageUsable = imageFile && check_header_image(**imageFile).ok();
    changes.headerDiffers =
        changes.headerImageUsable && !same_bytes(voice, 0, uint64_t(header->HeaderSize) + kSampleEntrySize, **imageFile);
    for (size_t k = 0; k < table.size(); ++k) {
        const wxString path = sample_file_path(base, long(k + 1));
        if (is_there(path) && !holds(voice, table[k].offset, table[k].length, path))
            changes.samples.push_back(long(k + 1));
    }
    return changes;
}

wxString work_changes_text(const WorkChanges& changes, size_t listed) {
    wxString text;
    const size_t count = changes.samples.size();
    if (count > 0) {
        text = count == 1 ? "sample " : "samples ";
        const size_t shown = count > listed ? listed : count;
        for (size_t i = 0; i < shown; ++i) {
            if (i > 0) text << (i + 1 == count ? " and " : ", ");
            text << wxString::Format("%03ld", changes.samples[i]);
        }
        if (shown < count) text << wxString::Format(" and %zu more", count - shown);
    }
    if (changes.headerDiffers) {
        if (!text.empty()) text << " and ";
        text << "the header image (language ID)";
    }
    return text;
}
