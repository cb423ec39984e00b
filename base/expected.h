// The one shape in which every part of the program reports an outcome: a value, or
// the failure that stopped it. A failure keeps its kind (for code that reacts to it),
// its subject (the path or name it is about), a detail (what went wrong) and the
// system's error number, taken where the failure happens, never read from errno later.
// Texts are UTF-8, so the sound layer, which knows no wx, reports in the same shape.
#pragma once
#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

enum class Failure {
    CannotOpen,    // an input could not be opened
    CannotRead,    // an input could not be read to its end
    Malformed,     // an input was refused as malformed; nothing was written
    CannotCreate,  // an output (or its temporary file) could not be created
    CannotWrite,   // an output could not be written, flushed or put in its place
    Refused,       // the request cannot be carried out as asked (values out of range, ...)
    NoDevice,      // no sound device could be opened, or it went away
};

class Error {
public:
    Error(Failure kind, std::string subject, std::string detail, int sysError = 0)
        : m_kind(kind), m_subject(std::move(subject)), m_detail(std::move(detail)), m_sysError(sysError) {}
    // The same, with the errno of this moment.
    static Error FromErrno(Failure kind, std::string subject, std::string detail);

    Failure kind() const { return m_kind; }
    const std::string& subject() const { return m_subject; }
    const std::string& detail() const { return m_detail; }
    int sysError() const { return m_sysError; }
    // One line: "<subject>: <detail>: <system error text>", leaving out the parts that are empty.
    std::string message() const;
    // The same without the subject, for a line that names it already.
    std::string reason() const;

private:
    Failure m_kind;
    std::string m_subject;
    std::string m_detail;
    int m_sysError;
};

// Ends the program with the failure's line: value() asked of an Expected that holds
// an Error is a fault of the caller, never something to go on from.
[[noreturn]] void expected_without_value(const Error& error);

// In the checked build (the sanitizer build defines TEMBRIX_CHECK_OUTCOMES), an outcome
// that holds an Error and goes away without anyone looking at it ends the program with
// its line: a forgotten check then fails the tests instead of losing the failure.
// Looking is ok(), operator bool, error(), message(), reason(), value() and discard();
// a copy or a move hands the duty to look on to the new outcome. The normal build keeps
// no flag and does nothing.
[[noreturn]] void expected_dropped(const Error& error);

#ifdef TEMBRIX_CHECK_OUTCOMES
// The duty to look at an outcome: set while an Error is held and nobody looked.
class OutcomeDuty {
public:
    OutcomeDuty() = default;
    explicit OutcomeDuty(bool open) : m_open(open) {}
    OutcomeDuty(const OutcomeDuty& other) : m_open(other.Take()) {}
    OutcomeDuty& operator=(const OutcomeDuty& other) {
        if (this != &other) m_open = other.Take();
        return *this;
    }
    bool Open() const { return m_open; }
    void Done() const { m_open = false; }

private:
    bool Take() const {
        const bool open = m_open;
        m_open = false;
        return open;
    }
    mutable bool m_open = false;
};
#endif

// A value of type T, or the Error that kept it from being made.
template <class T>
class [[nodiscard]] Expected {
public:
    Expected(T value) : m_v(std::in_place_index<0>, std::move(value)) {}
#ifdef TEMBRIX_CHECK_OUTCOMES
    Expected(Error error) : m_v(std::in_place_index<1>, std::move(error)), m_duty(true) {}
    Expected(const Expected&) = default;
    Expected(Expected&& other) : m_v(std::move(other.m_v)), m_duty(other.m_duty) {}
    Expected& operator=(const Expected& other) {
        if (this != &other) {
            Settle();
            m_v = other.m_v;
            m_duty = other.m_duty;
        }
        return *this;
    }
    Expected& operator=(Expected&& other) {
        if (this != &other) {
            Settle();
            m_v = std::move(other.m_v);
            m_duty = other.m_duty;
        }
        return *this;
    }
    ~Expected() { Settle(); }
#else
    Expected(Error error) : m_v(std::in_place_index<1>, std::move(error)) {}
#endif

    bool ok() const { Seen(); return m_v.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { check(); return *std::get_if<0>(&m_v); }
    const T& value() const& { check(); return *std::get_if<0>(&m_v); }
    T&& value() && { check(); return std::move(*std::get_if<0>(&m_v)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const { Seen(); assert(!ok()); return *std::get_if<1>(&m_v); }
    // The outcome is left unlooked-at on purpose; the caller says why in a comment.
    void discard() const { Seen(); }
    // The failure's line, empty on success (for a log line or a test's message).
    std::string message() const { return ok() ? std::string() : error().message(); }
    std::string reason() const { return ok() ? std::string() : error().reason(); }

private:
    void Seen() const {
#ifdef TEMBRIX_CHECK_OUTCOMES
        m_duty.Done();
#endif
    }
    void check() const {
        if (!ok()) expected_without_value(error());
    }
    std::variant<T, Error> m_v;
#ifdef TEMBRIX_CHECK_OUTCOMES
    void Settle() const {
        if (m_duty.Open() && m_v.index() == 1) expected_dropped(*std::get_if<1>(&m_v));
    }
    OutcomeDuty m_duty;
#endif
};

// An outcome without a value: success, or the Error.
template <>
class [[nodiscard]] Expected<void> {
public:
    Expected() = default;  // success
#ifdef TEMBRIX_CHECK_OUTCOMES
    Expected(Error error) : m_error(std::move(error)), m_duty(true) {}
    Expected(const Expected&) = default;
    Expected(Expected&& other) : m_error(std::move(other.m_error)), m_duty(other.m_duty) {}
    Expected& operator=(const Expected& other) {
        if (this != &other) {
            Settle();
            m_error = other.m_error;
            m_duty = other.m_duty;
        }
        return *this;
    }
    Expected& operator=(Expected&& other) {
        if (this != &other) {
            Settle();
            m_error = std::move(other.m_error);
            m_duty = other.m_duty;
        }
        return *this;
    }
    ~Expected() { Settle(); }
#else
    Expected(Error error) : m_error(std::move(error)) {}
#endif

    bool ok() const { Seen(); return !m_error; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { Seen(); assert(!ok()); return *m_error; }
    // The outcome is left unlooked-at on purpose; the caller says why in a comment.
    void discard() const { Seen(); }
    std::string message() const { return ok() ? std::string() : m_error->message(); }
    std::string reason() const { return ok() ? std::string() : m_error->reason(); }

private:
    void Seen() const {
#ifdef TEMBRIX_CHECK_OUTCOMES
        m_duty.Done();
#endif
    }
    std::optional<Error> m_error;
#ifdef TEMBRIX_CHECK_OUTCOMES
    void Settle() const {
        if (m_duty.Open() && m_error) expected_dropped(*m_error);
    }
    OutcomeDuty m_duty;
#endif
};

using Result = Expected<void>;
