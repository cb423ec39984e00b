#include "voice/lang_id.h"

#include <cerrno>

#include "io/file_io.h"
#include "io/safe_replace.h"
#include "voice/header.h"
#include "voice/voice_set.h"

Result change_language_id(const wxString& target, uint8_t langId) {
    ReadOnlyFile in;
    if (Result r = in.Open(target); !r) return r;
    const uint64_t size = in.size();
    if (size < kLangIdOffset + 1)
        return fail(Failure::Malformed, target,
                            wxString::Format("%llu bytes, too short to hold a language identifier",
                                             (unsigned long long)size));

    ReplaceOptions options;
    options.tmpSuffixName = true;
    return safe_replace(target, [&](File& out) -> Result {
        const int fd = ::fileno(out.fp());  // nothing is buffered in the stream: all writes go here
        const uint64_t tailAt = kLangIdOffset + 1;
        const CopyOutcome head = copy_range(in.fd(), 0, fd, 0, kLangIdOffset);
        if (head.writeError) return fail(Failure::CannotWrite, target, "cannot write", head.writeError);
        if (!write_all_at(fd, kLangIdOffset, &langId, 1)) return fail_errno(Failure::CannotWrite, target, "cannot write");
        const CopyOutcome tail =
            head.copied == kLangIdOffset ? copy_range(in.fd(), tailAt, fd, tailAt, size - tailAt) : CopyOutcome();
        if (tail.writeError) return fail(Failure::CannotWrite, target, "cannot write", tail.writeError);
        // Everything but byte 18 must come across, or the target would lose data.
        if (head.copied != kLangIdOffset || tail.copied != size - tailAt || head.readError || tail.readError)
            return fail(Failure::CannotRead, target, "cannot read to the end");
        return Result();
    }, options);
}

Result change_language_id(const VoiceSet& set, uint8_t langId) { return change_language_id(set.HeaderImagePath(), langId); }
