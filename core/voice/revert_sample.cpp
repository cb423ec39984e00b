#include "voice/revert_sample.h"

#include <memory>

#include "io/byte_source.h"
#include "io/safe_replace.h"
#include "voice/header.h"
#include "voice/voice_set.h"

namespace {

// The voice file of a work folder, checked and found to match its header image.
struct Original {
    std::unique_ptr<FileSource> voice;
    VoiceHeader header;
    std::vector<SampleEntry> table;
};

Result open_original(const VoiceSet& set, Original& out) {
    const wxString& path = set.OriginalVoicePath();
    if (path.empty())
        return fail(Failure::CannotOpen, set.WorkFolder() + ".vpm",
                    "cannot open the voice file the work folder was imported from", ENOENT);
    Expected<std::unique_ptr<FileSource>> voice =
        FileSource::Open(path, "cannot open the voice file the work folder was imported from");
    if (!voice) return voice.error();
    out.voice = std::move(*voice);
    Expected<VoiceHeader> header = check_voice_file(*out.voice, &out.table);
    if (!header) return fail(Failure::Malformed, path, "not a voice file: " + from_utf8(header.error().detail()));
    out.header = *header;
    // The image as it is on disk now, not as it was when the set was opened: a
    // language change in between must not let another voice's samples in.
    Expected<std::unique_ptr<FileSource>> image = FileSource::Open(set.HeaderImagePath(), "cannot open the header image");
    if (!image) return image.error();
    const uint64_t headerBytes = uint64_t(out.header.HeaderSize) + kSampleEntrySize;
    if (!same_bytes(*out.voice, 0, headerBytes, **image))
        return fail(Failure::Refused, path,
                    "its header differs from the work folder's header image, so its samples may not belong "
                    "to this voice");
    return Result();
}

}  // namespace

bool can_revert(const VoiceSet& set) {
    Original original;
    return open_original(set, original).ok();
}

Result revert_sample(const VoiceSet& set, long n) {
    Original original;
    Result r = open_original(set, original);
    if (!r) return r;
    if (n < 1 || size_t(n) > original.table.size())
        return fail(Failure::Refused, wxString(),
                    wxString::Format("sample number %ld is outside 1..%zu", n, original.table.size()));
    const SampleEntry& e = original.table[size_t(n - 1)];
    std::vector<uint8_t> bytes(e.length);
    if (!bytes.empty() && !original.voice->read_at(e.offset, bytes.data(), bytes.size()))
        return fail(Failure::CannotRead, set.OriginalVoicePath(), wxString::Format("cannot read sample %ld", n));
    return safe_replace_contents(set.SamplePath(n), bytes.data(), bytes.size(), work_folder_file());
}

std::vector<long> changed_samples(const VoiceSet& set) {
    std::vector<long> changed;
    Original original;
    if (!open_original(set, original)) return changed;
    for (size_t k = 0; k < original.table.size(); ++k) {
        const long n = long(k + 1);
        Expected<std::unique_ptr<FileSource>> sample = FileSource::Open(set.SamplePath(n));
        if (!sample || !same_bytes(*original.voice, original.table[k].offset, original.table[k].length, **sample))
            changed.push_back(n);
    }
    return changed;
}
