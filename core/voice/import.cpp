#include "voice/import.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "io/byte_source.h"
#include "io/file_io.h"
#include "io/temp_file.h"
#include "voice/header.h"
#include "voice/names.h"
#include "voice/sample_match.h"

namespace {

// The bytes of the voice file that one file of the work folder receives: the header
// image (part 0) or sample n (part n). Paths are formed when needed: an import of
// many samples holds nothing else per sample.
struct Part {
    uint64_t offset;
    uint64_t length;
};

wxString part_path(const wxString& base, size_t i) {
    return i == 0 ? header_image_path(base) : sample_file_path(base, long(i));
}

// The entries of `folder` whose names start with `prefix` and that are folders: a
// folder in a file's place would refuse only the rename, when other files may
// already be in place. One reading of the folder, not one look per file.
std::set<std::string> folders_in(const std::string& folder, const std::string& prefix) {
    std::set<std::string> found;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return found;
    while (const dirent* e = ::readdir(d)) {
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        struct stat st;
        if (e->d_type == DT_DIR ||
            (e->d_type == DT_UNKNOWN && ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
             S_ISDIR(st.st_mode)))
            found.insert(folder + "/" + e->d_name);
    }
    ::closedir(d);
    return found;
}

// Copies `part` of the voice into `out`, in the kernel where it can.
Result copy_part(int voice, const Part& part, File& out, const wxString& path) {
    const CopyOutcome copy = copy_range(voice, part.offset, ::fileno(out.fp()), 0, part.length);
    if (!out.Close() && !copy.writeError) return fail_errno(Failure::CannotWrite, path, from_utf8(tr("cannot write")));
    if (copy.writeError) return fail(Failure::CannotWrite, path, from_utf8(tr("cannot write")), copy.writeError);
    // The table was checked against the file's size, so a short copy means the
    // voice file changed under us or could not be read.
    if (copy.readError || copy.copied != part.length)
        return fail(Failure::CannotRead, path,
                    from_utf8(tr("the voice file could not be read to the end while writing it")),
                    copy.readError);
    return Result();
}

// Writes `part` into a new temporary file beside `path`. The file in place is not
// touched: a link there is replaced later by the rename, never written through.
Result write_temp(int voice, const Part& part, const wxString& path, TempFile& temp,
                  const std::set<std::string>& folders) {
    const std::string target = static_cast<const char*>(path.fn_str());
    if (folders.count(target))
        return fail(Failure::CannotCreate, path, from_utf8(tr("cannot create: a folder has its name")));
    File out;
    // Not locked: the name carries this process's number, and all are closed before any is renamed.
    if (Result r = temp.Create(target, false, path, out, false); !r)
        return fail(Failure::CannotCreate, path, from_utf8(tr("cannot create")), r.error().sysError());
    return copy_part(voice, part, out, path);
}

// A work folder that does not exist yet is written whole under a temporary name and
// then renamed into place: one rename rather than one per file, and a failure or a
// kill leaves no work folder at all. `taken` is set when the folder has appeared
// meanwhile (nothing of this import is left then).
Result write_new_folder(int voice, const std::vector<Part>& parts, const wxString& folder, const wxString& base,
                        bool& taken) {
    taken = false;
    const std::string target = static_cast<const char*>(folder.fn_str());
    remove_stale_temporaries(target);
    TempFolder temp;
    if (Result r = temp.Create(target, folder); !r) return r;
    for (size_t i = 0; i < parts.size(); ++i) {
        const wxString path = part_path(base, i);
        File out;
        if (Result r = temp.CreateFile(static_cast<const char*>(path.AfterLast('/').fn_str()), path, out); !r) return r;
        if (Result r = copy_part(voice, parts[i], out, path); !r) return r;
    }
    return temp.Commit(folder, taken);
}

}  // namespace

Result import_voice(const wxString& voicePath, wxString* sampleBase, const ImportObserver& observer) {
    Expected<std::unique_ptr<FileSource>> opened = FileSource::Open(voicePath);
    if (!opened) return opened.error();
    std::unique_ptr<FileSource>& voice = *opened;
    // Refuse a malformed file before anything is created; the table read here is
    // the only part of the voice held in memory.
    std::vector<SampleEntry> table;
    const Expected<VoiceHeader> header = check_voice_file(*voice, &table);
    if (!header)
        return fail(Failure::Malformed, voicePath, from_utf8(trf("not a voice file: %s", header.error().detail())));

    if (observer.started) observer.started();
    const wxString folder = work_folder_of(voicePath);
    if (folder.empty())
        // ".vpm" or "..vpm" name no folder of their own: the files would land beside the voice or above it.
        return fail(Failure::CannotCreate, voicePath, from_utf8(tr("no work folder name can be formed from it")));
    const wxString base = sample_base_of_folder(folder);
    if (sampleBase) *sampleBase = base;
    if (observer.beginWrite) observer.beginWrite();

    std::vector<Part> parts;
    parts.reserve(table.size() + 1);
    parts.push_back({0, uint64_t(header->HeaderSize) + kSampleEntrySize});
    for (const SampleEntry& e : table) parts.push_back({e.offset, e.length});
    const int fd = voice->fd();

    struct stat st;
    if (::lstat(folder.fn_str(), &st) != 0 && errno == ENOENT) {
        bool taken = false;
        Result result = write_new_folder(fd, parts, folder, base, taken);
        if (!taken) {
            if (observer.endWrite) observer.endWrite();
            return result;
        }
        // Another run made the folder meanwhile: this import goes into it as into any existing one.
    }
    const bool madeFolder = make_dir(folder);  // an existing folder is reused

    const std::string folderName = static_cast<const char*>(folder.fn_str());
    const std::string prefix = static_cast<const char*>(base.AfterLast('/').fn_str());
    remove_stale_temporaries_in(folderName, prefix);
    const std::set<std::string> folders = folders_in(folderName, prefix);
    // Every new file is written before any takes its place: a failure (a full disk)
    // leaves the work folder as it was, never a mix of old and new samples.
    // Nothing is synced: the work folder can always be made again from the voice, and
    // a sync (even of the folder alone, a journal commit) cost more than the whole
    // copy. A kill or a full disk still leaves each file old or whole.
    std::unique_ptr<TempFile[]> temps(new TempFile[parts.size()]);
    Result result;
    // A folder that is new holds nothing to compare with.
    std::vector<bool> kept(parts.size(), false);
    for (size_t i = 0; result && i < parts.size(); ++i) {
        const wxString path = part_path(base, i);
        kept[i] = !madeFolder && holds_voice_bytes(*voice, parts[i].offset, parts[i].length, path, true);
        if (!kept[i]) result = write_temp(fd, parts[i], path, temps[i], folders);
    }
    voice.reset();
    for (size_t i = 0; result && i < parts.size(); ++i)
        if (!kept[i]) result = temps[i].Commit(part_path(base, i), false);
    temps.reset();
    if (!result && madeFolder) ::rmdir(folder.fn_str());  // only when nothing is left in it
    if (observer.endWrite) observer.endWrite();
    return result;
}
