#include "voice/lang_id.h"

#include <cerrno>
#include <memory>

#include "io/byte_source.h"
#include "io/file_io.h"
#include "io/safe_replace.h"
#include "voice/header.h"
#include "voice/voice_set.h"

namespace {

// Byte 18 is only a language identifier in a voice or header image that reads as
// one; anything else (a text file named .vpm, a negative header size) is left alone.
Result change_checked(const wxString& target, uint8_t langId, bool voiceFile, ReplaceOptions options) {
    Expected<std::unique_ptr<FileSource>> opened = FileSource::Open(target);
    if (!opened) return opened.error();
    const FileSource& in = **opened;
    const Expected<VoiceHeader> header = voiceFile ? check_voice_file(in) : check_header_image(in);
    if (!header)
        return fail(Failure::Malformed, target,
                    from_utf8(voiceFile ? trf("not a voice file: %s", header.error().detail())
                                        : trf("not a header image: %s", header.error().detail())));
    const uint64_t size = in.size();

    options.tmpSuffixName = true;
    return safe_replace(target, [&](File& out) -> Result {
        const int fd = ::fileno(out.fp());  // nothing is buffered in the stream: all writes go here
        const uint64_t tailAt = kLangIdOffset + 1;
        const CopyOutcome head = copy_range(in.fd(), 0, fd, 0, kLangIdOffset);
        if (head.writeError) return fail(Failure::CannotWrite, target, from_utf8(tr("cannot write")), head.writeError);
        if (!write_all_at(fd, kLangIdOffset, &langId, 1))
            return fail_errno(Failure::CannotWrite, target, from_utf8(tr("cannot write")));
        const CopyOutcome tail =
            head.copied == kLangIdOffset ? copy_range(in.fd(), tailAt, fd, tailAt, size - tailAt) : CopyOutcome();
        if (tail.writeError) return fail(Failure::CannotWrite, target, from_utf8(tr("cannot write")), tail.writeError);
        // Everything but byte 18 must come across, or the target would lose data.
        if (head.copied != kLangIdOffset || tail.copied != size - tailAt || head.readError || tail.readError)
            return fail(Failure::CannotRead, target, from_utf8(tr("cannot read to the end")));
        return Result();
    }, options);
}

}  // namespace

Result change_language_id(const wxString& target, uint8_t langId) {
    return change_checked(target, langId, true, ReplaceOptions());
}

Result change_header_image_language_id(const wxString& image, uint8_t langId) {
    return change_checked(image, langId, false, work_folder_file());
}

Result change_language_id(const VoiceSet& set, uint8_t langId) {
    return change_header_image_language_id(set.HeaderImagePath(), langId);
}
