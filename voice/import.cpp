#include "voice/import.h"

#include <vector>

#include "voice/byte_source.h"
#include "voice/file_io.h"
#include "voice/header.h"
#include "voice/names.h"

namespace {

const char kImporting[] = "Importing VPM file...";
const char kDone[] = "Importing VPM file... Done";
const char kCannotOpenForWriting[] = "Importing VPM file... Failed (cannot open file for writing)";
const char kCannotOpenForReading[] = "Importing VPM file... Failed (cannot open file for reading)";
const char kCannotWrite[] = "Importing VPM file... Failed (cannot write file)";
const char kCannotReadVoice[] = "Importing VPM file... Failed (cannot read voice file)";

// Copies `length` bytes at `offset` of the voice file into a new file `path`.
// Sets `result` and returns false on any failure.
bool write_part(FILE* voice, uint64_t offset, uint64_t length, const wxString& path, ImportResult& result) {
    File out;
    if (!out.Open(path, "wb")) {
        result.message = kCannotOpenForWriting;
        result.detail = "cannot create " + path + ": " + last_error_text();
        return false;
    }
    bool writeFailed = false;
    const uint64_t copied = seek_to(voice, offset) ? copy_bytes(voice, out.fp(), length, &writeFailed) : 0;
    if (writeFailed || !out.Close()) {
        result.message = kCannotWrite;
        result.detail = "cannot write " + path + ": " + last_error_text();
        return false;
    }
    // The table was checked against the file's size, so a short copy means the
    // voice file changed under us or could not be read.
    if (copied != length) {
        result.message = kCannotReadVoice;
        result.detail = wxString::Format("the voice file could not be read to the end while writing %s", path);
        return false;
    }
    return true;
}

}  // namespace

ImportResult import_voice(const wxString& voicePath, const ImportObserver& observer) {
    ImportResult result;
    auto show = [&](const wxString& text) {
        result.message = text;
        if (observer.status) observer.status(text);
    };

    std::unique_ptr<FileSource> voice = FileSource::Open(voicePath);
    if (!voice) {
        result.kind = ImportResult::CannotRead;
        result.detail = "cannot open " + voicePath + " for reading: " + last_error_text();
        show(kCannotOpenForReading);
        return result;
    }
    // Refuse a malformed file before anything is created; the table read here is
    // the only part of the voice held in memory.
    VoiceHeader header;
    std::vector<SampleEntry> table;
    wxString reason;
    if (!check_voice_file(*voice, header, &table, &reason)) {
        result.kind = ImportResult::NotAVoice;
        result.detail = voicePath + " is not a voice file: " + reason;
        show("Importing VPM file... Failed (not a voice file: " + reason + ")");
        return result;
    }

    show(kImporting);
    const wxString folder = work_folder_of(voicePath);
    if (folder.empty()) {
        // A bare ".vpm" leaves no folder name: the base would be "/sample", in the root folder.
        result.kind = ImportResult::CannotWrite;
        result.detail = "no work folder name can be formed from " + voicePath;
        show(kCannotOpenForWriting);
        return result;
    }
    make_dir(folder);  // an existing folder is reused; a missing one shows when the header image fails
    const wxString base = sample_base_of_folder(folder);
    if (observer.beginWrite) observer.beginWrite();
    result.sampleBase = base;
    result.kind = ImportResult::CannotWrite;

    bool ok = write_part(voice->handle(), 0, uint64_t(header.HeaderSize) + kSampleEntrySize,
                         header_image_path(base), result);
    for (size_t k = 0; ok && k < table.size(); ++k)
        ok = write_part(voice->handle(), table[k].offset, table[k].length, sample_file_path(base, long(k + 1)),
                        result);

    if (!ok) {
        show(result.message);
        voice.reset();
        if (observer.endWrite) observer.endWrite();
        return result;
    }
    if (observer.endWrite) observer.endWrite();
    result.kind = ImportResult::Done;
    show(kDone);
    return result;
}
