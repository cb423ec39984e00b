#include "io/result.h"

#include <cerrno>
#include <cstring>

Result Result::Fail(Failure kind, const wxString& subject, const wxString& detail, int sysError) {
    Result r;
    r.m_kind = kind == Failure::None ? Failure::Refused : kind;
    r.m_subject = subject;
    r.m_detail = detail;
    r.m_sysError = sysError;
    return r;
}

Result Result::FailErrno(Failure kind, const wxString& subject, const wxString& detail) {
    return Fail(kind, subject, detail, errno);
}

wxString Result::message() const {
    wxString line = m_subject;
    const wxString why = reason();
    if (!why.empty()) line << (line.empty() ? "" : ": ") << why;
    return line;
}

wxString Result::reason() const {
    wxString line = m_detail;
    if (m_sysError != 0) line << (line.empty() ? "" : ": ") << wxString(std::strerror(m_sysError));
    return line;
}
