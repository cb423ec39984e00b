#include "voice/import.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "io/byte_source.h"
#include "io/file_io.h"
#include "voice/header.h"
#include "voice/names.h"

namespace {

// Copies `length` bytes at `offset` of the voice file into a new file `path`, in
// the kernel where it can.
Result write_part(int voice, uint64_t offset, uint64_t length, const wxString& path) {
    const int out = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) return Result::FailErrno(Failure::CannotCreate, path, "cannot create");
    const CopyOutcome copy = copy_range(voice, offset, out, 0, length);
    const int closeError = ::close(out) == 0 ? 0 : errno;
    if (copy.writeError) return Result::Fail(Failure::CannotWrite, path, "cannot write", copy.writeError);
    if (closeError) return Result::Fail(Failure::CannotWrite, path, "cannot write", closeError);
    // The table was checked against the file's size, so a short copy means the
    // voice file changed under us or could not be read.
    if (copy.readError || copy.copied != length)
        return Result::Fail(Failure::CannotRead, path, "the voice file could not be read to the end while writing it",
                            copy.readError);
    return Result();
}

}  // namespace

Result import_voice(const wxString& voicePath, wxString* sampleBase, const ImportObserver& observer) {
    std::unique_ptr<FileSource> voice = FileSource::Open(voicePath);
    if (!voice) return Result::FailErrno(Failure::CannotOpen, voicePath, "cannot open for reading");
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
        // A bare ".vpm" leaves no folder name: the base would be "/sample", in the root folder.
        return Result::Fail(Failure::CannotCreate, voicePath, "no work folder name can be formed from it");
    make_dir(folder);  // an existing folder is reused; a missing one shows when the header image fails
    const wxString base = sample_base_of_folder(folder);
    if (sampleBase) *sampleBase = base;
    if (observer.beginWrite) observer.beginWrite();

    const int fd = ::fileno(voice->handle());
    Result result = write_part(fd, 0, uint64_t(header.HeaderSize) + kSampleEntrySize,
                               header_image_path(base));
    for (size_t k = 0; result && k < table.size(); ++k)
        result = write_part(fd, table[k].offset, table[k].length, sample_file_path(base, long(k + 1)));
    voice.reset();
    if (observer.endWrite) observer.endWrite();
    return result;
}
