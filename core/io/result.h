// The core's spelling of the program's one outcome type (base/expected.h): the core
// names its subjects and details as wxString, the failure keeps them as UTF-8.
#pragma once
#include <wx/string.h>

#include "base/expected.h"
#include "base/translate.h"

// A failure about `subject` (a path, or empty): `detail` says what went wrong,
// `sysError` (an errno value, 0 for none) why the system refused.
Error fail(Failure kind, const wxString& subject, const wxString& detail, int sysError = 0);
// The same, with the errno of this moment (taken before anything else can change it).
Error fail_errno(Failure kind, const wxString& subject, const wxString& detail);

// The failure's one line, "<subject>: <detail>: <system error text>", and the same
// without the subject, as wxString.
wxString message_of(const Error& error);
wxString reason_of(const Error& error);
template <class T>
wxString message_of(const Expected<T>& outcome) { return message_of(outcome.error()); }
template <class T>
wxString reason_of(const Expected<T>& outcome) { return reason_of(outcome.error()); }
// UTF-8 text of a failure as wxString.
inline wxString from_utf8(const std::string& s) { return wxString::FromUTF8(s.data(), s.size()); }
