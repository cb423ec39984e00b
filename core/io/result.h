// The one shape in which the core's operations report their outcome: success, or
// the kind of failure with one line saying why. The system error is taken where the
// failure happens, not read from errno later, after other calls have run.
#pragma once
#include <wx/string.h>

enum class Failure {
    None,
    CannotOpen,    // an input could not be opened
    CannotRead,    // an input could not be read to its end
    Malformed,     // an input was refused as malformed; nothing was written
    CannotCreate,  // an output (or its temporary file) could not be created
    CannotWrite,   // an output could not be written, flushed or put in its place
    Refused,       // the request cannot be carried out as asked (values out of range, ...)
};

class Result {
public:
    Result() = default;  // success

    // A failure about `subject` (a path, or empty): `detail` says what went wrong,
    // `sysError` (an errno value, 0 for none) why the system refused.
    static Result Fail(Failure kind, const wxString& subject, const wxString& detail, int sysError = 0);
    // The same, with the errno of this moment.
    static Result FailErrno(Failure kind, const wxString& subject, const wxString& detail);

    bool ok() const { return m_kind == Failure::None; }
    explicit operator bool() const { return ok(); }
    Failure kind() const { return m_kind; }
    const wxString& subject() const { return m_subject; }
    const wxString& detail() const { return m_detail; }
    int sysError() const { return m_sysError; }
    // One line: "<subject>: <detail>: <system error text>", leaving out the parts that are empty.
    wxString message() const;
    // The same without the subject, for a line that names it already.
    wxString reason() const;

private:
    Failure m_kind = Failure::None;
    wxString m_subject;
    wxString m_detail;
    int m_sysError = 0;
};
