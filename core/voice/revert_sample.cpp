#include "voice/revert_sample.h"

#include <cstdio>
#include <memory>

#include "io/byte_source.h"
#include "io/file_io.h"
#include "io/safe_replace.h"
#include "voice/header.h"
#include "voice/sample_match.h"
#include "voice/voice_set.h"

namespace {

// The voice file of a work folder, checked and found to match its header image.
struct Original {
    std::unique_ptr<FileSource> voice;
    VoiceHeader header;
    std::vector<SampleEntry> table;
};

// The language byte is the one header byte the user changes; the samples still
// belong to the voice after a language change.
bool same_header_but_lang_id(const ByteSource& voice, uint64_t headerBytes, const ByteSource& image) {
    if (image.size() != headerBytes || headerBytes <= uint64_t(kLangIdOffset)) return false;
    std::vector<uint8_t> a(headerBytes), b(headerBytes);
    if (!voice.read_at(0, a.data(), a.size()) || !image.read_at(0, b.data(), b.size())) return false;
    b[kLangIdOffset] = a[kLangIdOffset];
    return a == b;
}

Result open_original(const VoiceSet& set, Original& out) {
    const wxString& path = set.OriginalVoicePath();
    if (path.empty())
        return fail(Failure::CannotOpen, set.WorkFolder() + ".vpm",
                    from_utf8(tr("cannot open the voice file the work folder was imported from")), ENOENT);
    Expected<std::unique_ptr<FileSource>> voice =
        FileSource::Open(path, from_utf8(tr("cannot open the voice file the work folder was imported from")));
    if (!voice) return voice.error();
    out.voice = std::move(*voice);
    Expected<VoiceHeader> header = check_voice_file(*out.voice, &out.table);
    if (!header) return fail(Failure::Malformed, path, from_utf8(trf("not a voice file: %s", header.error().detail())));
    out.header = *header;
    // The image as it is on disk now, not as it was when the set was opened: a
    // language change in between must not let another voice's samples in.
    Expected<std::unique_ptr<FileSource>> image = FileSource::Open(set.HeaderImagePath(),
                                                                   from_utf8(tr("cannot open the header image")));
    if (!image) return image.error();
    if (!same_header_but_lang_id(*out.voice, uint64_t(out.header.HeaderSize) + kSampleEntrySize, **image))
        return fail(Failure::Refused, path,
                    from_utf8(tr("its header differs from the work folder's header image, so its samples may not "
                                 "belong to this voice")));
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
                    from_utf8(trf("sample number %d is outside 1..%d", n, original.table.size())));
    const SampleEntry& e = original.table[size_t(n - 1)];
    // Copied from file to file as extract does: a sample of any size takes no memory.
    const int voice = original.voice->fd();
    return safe_replace(set.SamplePath(n), [&](File& out) -> Result {
        const CopyOutcome copy = copy_range(voice, e.offset, ::fileno(out.fp()), 0, e.length);
        if (copy.writeError)
            return fail(Failure::CannotWrite, set.SamplePath(n), from_utf8(tr("cannot write")), copy.writeError);
        if (copy.readError || copy.copied != e.length)
            return fail(Failure::CannotRead, set.OriginalVoicePath(), from_utf8(trf("cannot read sample %d", n)),
                        copy.readError);
        return Result();
    }, work_folder_file());
}

std::vector<long> changed_samples(const VoiceSet& set) {
    std::vector<long> changed;
    Original original;
    if (!open_original(set, original)) return changed;
    for (size_t k = 0; k < original.table.size(); ++k) {
        const long n = long(k + 1);
        if (!holds_voice_bytes(*original.voice, original.table[k].offset, original.table[k].length,
                               set.SamplePath(n)))
            changed.push_back(n);
    }
    return changed;
}
