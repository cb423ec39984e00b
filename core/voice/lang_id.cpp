#include "voice/lang_id.h"

#include <cerrno>

#include "io/file_io.h"
#include "io/safe_replace.h"
#include "voice/header.h"
#include "voice/voice_set.h"

Result change_language_id(const wxString& target, uint8_t langId) {
    File in;
    uint64_t size = 0;
    if (Result r = open_for_reading(target, in, &size); !r) return r;
    if (size < kLangIdOffset + 1)
        return fail(Failure::Malformed, target,
                            wxString::Format("%llu bytes, too short to hold a language identifier",
                                             (unsigned long long)size));

    ReplaceOptions options;
    options.tmpSuffixName = true;
    return safe_replace(target, [&](File& out) -> Result {
        bool writeFailed = false;
        const uint64_t head = copy_bytes(in.fp(), out.fp(), kLangIdOffset, &writeFailed);
        if (writeFailed) return fail_errno(Failure::CannotWrite, target, "cannot write");
        if (std::fwrite(&langId, 1, 1, out.fp()) != 1) return fail_errno(Failure::CannotWrite, target, "cannot write");
        const uint64_t tail =
            seek_to(in.fp(), kLangIdOffset + 1) ? copy_bytes(in.fp(), out.fp(), kCopyAll, &writeFailed) : 0;
        if (writeFailed) return fail_errno(Failure::CannotWrite, target, "cannot write");
        // Everything but byte 18 must come across, or the target would lose data.
        if (head != kLangIdOffset || tail != size - (kLangIdOffset + 1) || std::ferror(in.fp()))
            return fail(Failure::CannotRead, target, "cannot read to the end");
        return Result();
    }, options);
}

Result change_language_id(const VoiceSet& set, uint8_t langId) { return change_language_id(set.HeaderImagePath(), langId); }
