#include "voice/import.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "io/byte_source.h"
#include "io/file_io.h"
#include "io/temp_file.h"
#include "voice/header.h"
#include "voice/names.h"

namespace {

// One file of the work folder and the bytes of the voice file it receives.
struct Part {
    wxString path;
    uint64_t offset;
    uint64_t length;
};

// Writes `part` into a new temporary file beside it. The file in place is not touched:
// a link there is replaced later by the rename, never written through.
Result write_temp(FILE* voice, const Part& part, TempFile& temp) {
    const std::string target = static_cast<const char*>(part.path.fn_str());
    struct stat st;
    // A folder would refuse only the rename, when other files may already be in place.
    if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return Result::Fail(Failure::CannotCreate, part.path, "cannot create: a folder has its name");
    File out;
    if (Result r = temp.Create(target, std::string(), part.path, out); !r)
        return Result::Fail(Failure::CannotCreate, part.path, "cannot create", r.sysError());
    bool writeFailed = false;
    const uint64_t copied = seek_to(voice, part.offset) ? copy_bytes(voice, out.fp(), part.length, &writeFailed) : 0;
    const int writeError = errno;
    if (writeFailed) return Result::Fail(Failure::CannotWrite, part.path, "cannot write", writeError);
    if (!out.Close()) return Result::FailErrno(Failure::CannotWrite, part.path, "cannot write");
    // The table was checked against the file's size, so a short copy means the
    // voice file changed under us or could not be read.
    if (copied != part.length)
        return Result::Fail(Failure::CannotRead, part.path,
                            "the voice file could not be read to the end while writing it");
    return Result();
}

}  // namespace

Result import_voice(const wxString& voicePath, wxString* sampleBase, const ImportObserver& observer) {
    Result opened;
    std::unique_ptr<FileSource> voice = FileSource::Open(voicePath, &opened);
    if (!voice) return opened;
    // Refuse a malformed file before anything is created; the table read here is
    // the only part of the voice held in memory.
    VoiceHeader header;
    std::vector<SampleEntry> table;
    wxString reason;
    if (!check_voice_file(*voice, header, &table, &reason))
        return Result::Fail(Failure::Malformed, voicePath, "not a voice file: " + reason);

    if (observer.started) observer.started();
    const wxString folder = work_folder_of(voicePath);
    if (folder.empty())
        // ".vpm" or "..vpm" name no folder of their own: the files would land beside the voice or above it.
        return Result::Fail(Failure::CannotCreate, voicePath, "no work folder name can be formed from it");
    const bool madeFolder = make_dir(folder);  // an existing folder is reused
    const wxString base = sample_base_of_folder(folder);
    if (sampleBase) *sampleBase = base;
    if (observer.beginWrite) observer.beginWrite();

    std::vector<Part> parts;
    parts.reserve(table.size() + 1);
    parts.push_back({header_image_path(base), 0, uint64_t(header.HeaderSize) + kSampleEntrySize});
    for (size_t k = 0; k < table.size(); ++k)
        parts.push_back({sample_file_path(base, long(k + 1)), table[k].offset, table[k].length});

    const std::string folderName = static_cast<const char*>(folder.fn_str());
    remove_stale_temporaries_in(folderName, static_cast<const char*>(base.AfterLast('/').fn_str()));
    // Every new file is written before any takes its place: a failure (a full disk)
    // leaves the work folder as it was, never a mix of old and new samples.
    // The files are not synced one by one (that made importing several times slower);
    // the folder is, once the renames are done.
    std::unique_ptr<TempFile[]> temps(new TempFile[parts.size()]);
    Result result;
    for (size_t i = 0; result && i < parts.size(); ++i) result = write_temp(voice->handle(), parts[i], temps[i]);
    voice.reset();
    for (size_t i = 0; result && i < parts.size(); ++i) result = temps[i].Commit(false);
    temps.reset();
    if (result) sync_folder_of(static_cast<const char*>(base.fn_str()));
    if (!result && madeFolder) ::rmdir(folder.fn_str());  // only when nothing is left in it
    if (observer.endWrite) observer.endWrite();
    return result;
}
