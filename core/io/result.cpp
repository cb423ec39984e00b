/*
 * Builds failures from wxString subjects and details as UTF-8, and turns a failure's text back
 * into wxString.
 */
#include "io/result.h"

#include <cerrno>

Error fail(Failure kind, const wxString& subject, const wxString& detail, int sysError) {
    return Error(kind, subject.utf8_string(), detail.utf8_string(), sysError);
}

Error fail_errno(Failure kind, const wxString& subject, const wxString& detail) {
    // Read first, before the UTF-8 conversions in fail could change errno.
    const int sysError = errno;
    return fail(kind, subject, detail, sysError);
}

wxString message_of(const Error& error) { return from_utf8(error.message()); }
wxString reason_of(const Error& error) { return from_utf8(error.reason()); }
