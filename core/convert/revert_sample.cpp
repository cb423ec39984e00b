/*
 * Restores work-folder samples from the voice file they were imported from, and lists the samples
 * that differ from it. Each public function first calls open_original, which opens the folder's
 * path plus ".vpm", checks it as a voice file, and compares its leading bytes with the folder's
 * header image. Only when all three steps succeed are the voice file's sample table and bytes
 * used. revert_sample copies one table entry's bytes over its sample file through
 * safe_replace_contents, and changed_samples compares each entry with its file.
 */
#include "convert/revert_sample.h"

#include <memory>

#include "io/byte_source.h"
#include "io/safe_replace.h"
#include "voice/header.h"
#include "voice/names.h"

namespace {

wxString quoted(const wxString& path) { return "'" + path + "'"; }

// The voice file of a work folder, checked and found to match its header image.
struct Original {
    std::unique_ptr<FileSource> voice;
    VoiceHeader header;
    std::vector<SampleEntry> table;
};

Result open_original(const wxString& sampleBase, Original& out) {
    const wxString path = original_voice_path(sampleBase);
    // An empty path, meaning the sample base has no folder part, leaves voice null, so it fails as
    // CannotOpen like a missing file.
    out.voice = path.empty() ? nullptr : FileSource::Open(path);
    if (!out.voice)
        return fail_errno(Failure::CannotOpen, quoted(path),
                                 "cannot open the voice file the work folder was imported from");
    wxString why;
    if (!check_voice_file(*out.voice, out.header, &out.table, &why))
        return fail(Failure::Malformed, quoted(path), "not a voice file: " + why);
    const wxString imagePath = header_image_path(sampleBase);
    std::unique_ptr<FileSource> image = FileSource::Open(imagePath);
    if (!image) return fail_errno(Failure::CannotOpen, quoted(imagePath), "cannot open the header image");
    // The span compared is the header plus kSampleEntrySize more bytes. A mismatch means the table
    // may not describe this folder's samples.
    const uint64_t headerBytes = uint64_t(out.header.HeaderSize) + kSampleEntrySize;
    if (!same_bytes(*out.voice, 0, headerBytes, *image))
        return fail(Failure::Refused, quoted(path),
                            "its header differs from the work folder's header image, so its samples may not belong "
                            "to this voice");
    return Result();
}

}  // namespace

wxString original_voice_path(const wxString& sampleBase) {
    const int slash = sampleBase.Find('/', true);
    // For "w/voice/s", slash is 7 and the result is "w/voice.vpm"; a base with no slash, or one
    // starting with "/x", gives an empty path.
    if (slash <= 0) return wxString();  // no folder name to add ".vpm" to
    return sampleBase.Left(size_t(slash)) + ".vpm";
}

bool can_revert(const wxString& sampleBase) {
    Original original;
    return open_original(sampleBase, original).ok();
}

Result revert_sample(const wxString& sampleBase, long n) {
    Original original;
    Result r = open_original(sampleBase, original);
    if (!r) return r;
    // n is bounded by the voice file's table, not by the work folder's own sample count.
    if (n < 1 || size_t(n) > original.table.size())
        return fail(Failure::Refused, wxString(),
                            wxString::Format("sample number %ld is outside 1..%zu", n, original.table.size()));
    const SampleEntry& e = original.table[size_t(n - 1)];
    std::vector<uint8_t> bytes(e.length);
    // A zero-length entry skips the read and writes an empty sample file.
    if (!bytes.empty() && !original.voice->read_at(e.offset, bytes.data(), bytes.size()))
        return fail(Failure::CannotRead, quoted(original_voice_path(sampleBase)),
                            wxString::Format("cannot read sample %ld", n));
    return safe_replace_contents(sample_file_path(sampleBase, n), bytes.data(), bytes.size());
}

std::vector<long> changed_samples(const wxString& sampleBase) {
    std::vector<long> changed;
    Original original;
    if (!open_original(sampleBase, original)) return changed;
    for (size_t k = 0; k < original.table.size(); ++k) {
        const long n = long(k + 1);
        std::unique_ptr<FileSource> sample = FileSource::Open(sample_file_path(sampleBase, n));
        // A sample file that cannot be opened counts as changed; numbers come out ascending
        // because k only grows.
        if (!sample || !same_bytes(*original.voice, original.table[k].offset, original.table[k].length, *sample))
            changed.push_back(n);
    }
    return changed;
}
