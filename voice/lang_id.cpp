/*
 * Rewrites a file with one byte changed: the head up to the identifier's offset is copied into a
 * temporary file beside it, the new byte is written, and the rest is copied after seeking past the
 * old byte. The copy is length-checked, synced and closed before it is renamed over the target, so
 * a failure leaves the target as it was.
 */
#include "voice/lang_id.h"

#include "lang/language.h"
#include "voice/file_io.h"
#include "voice/header.h"

namespace {

const char kFailed[] = "Changing language ID... Failed";

}  // namespace

LangIdResult change_language_id(const wxString& target, const language_t& language) {
    LangIdResult result;
    // The failure text is set up front so every early return through failed carries it; only
    // success replaces it.
    result.message = kFailed;
    auto failed = [&](const wxString& why) {
        result.detail = why;
        return result;
    };

    File in;
    if (!in.Open(target, "rb")) return failed("cannot open " + target + " for reading: " + last_error_text());
    const uint64_t size = file_size(target);
    // The offset itself must exist: a file of exactly kLangIdOffset bytes has no identifier byte
    // to change.
    if (size < kLangIdOffset + 1)
        return failed(wxString::Format("%s has %llu bytes, too short to hold a language identifier", target,
                                       (unsigned long long)size));

    const wxString tempPath = target + ".tmp";
    File out;
    if (!out.Open(tempPath, "wb")) return failed("cannot create " + tempPath + ": " + last_error_text());
    auto discard = [&](const wxString& why) {
        out.Close();
        remove_file(tempPath);
        return failed(why);
    };

    bool writeFailed = false;
    const uint64_t head = copy_bytes(in.fp(), out.fp(), kLangIdOffset, &writeFailed);
    if (writeFailed) return discard("cannot write " + tempPath + ": " + last_error_text());
    // Only the low byte is kept: a LangId of 0x1234 writes 0x34.
    const unsigned char id = uint8_t(language.LangId & 0xFF);
    if (std::fwrite(&id, 1, 1, out.fp()) != 1) return discard("cannot write " + tempPath + ": " + last_error_text());
    const uint64_t tail = seek_to(in.fp(), kLangIdOffset + 1) ? copy_bytes(in.fp(), out.fp(), kCopyAll, &writeFailed) : 0;
    if (writeFailed) return discard("cannot write " + tempPath + ": " + last_error_text());
    // Everything but byte 18 must come across, or the target would lose data.
    if (head != kLangIdOffset || tail != size - (kLangIdOffset + 1) || std::ferror(in.fp()))
        return discard("cannot read " + target + " to the end");
    in.Close();
    const bool synced = out.Sync();
    if (!out.Close() || !synced) return discard("cannot write " + tempPath + ": " + last_error_text());
    if (!replace_file(tempPath, target)) {
        // The error text is taken before remove_file runs, so it describes the failed rename.
        const wxString why = "cannot replace " + target + ": " + last_error_text();
        remove_file(tempPath);
        return failed(why);
    }
    result.ok = true;
    result.message = "Language ID set to " + language.Name;
    return result;
}
