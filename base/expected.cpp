/*
 * Renders an Error as one line of text and ends the program when an outcome is misused. reason()
 * joins the detail and the system error's text, and message() puts the subject before that, adding
 * ": " only between non-empty parts. The two handlers print message() to stderr and abort.
 */
#include "base/expected.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Error Error::FromErrno(Failure kind, std::string subject, std::string detail) {
    // errno is read at this call, so it must come before anything else that may change errno.
    return Error(kind, std::move(subject), std::move(detail), errno);
}

std::string Error::message() const {
    std::string line = m_subject;
    const std::string why = reason();
    if (!why.empty()) line += (line.empty() ? "" : ": ") + why;
    return line;
}

std::string Error::reason() const {
    std::string line = m_detail;
    if (m_sysError != 0) line += (line.empty() ? "" : ": ") + std::string(std::strerror(m_sysError));
    return line;
}

void expected_without_value(const Error& error) {
    std::fprintf(stderr, "value of a failed outcome asked for: %s\n", error.message().c_str());
    std::abort();
}

void expected_dropped(const Error& error) {
    std::fprintf(stderr, "failed outcome dropped without a look: %s\n", error.message().c_str());
    std::abort();
}
