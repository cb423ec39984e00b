// The lexical rules of config.ini that its reader (IniText) and its editor (IniEdit)
// share, as wxFileConfig applies them: what is trimmed, how names and values are
// unescaped, and the hash both index names with.
#pragma once
#include <cstdint>
#include <cwctype>
#include <string>
#include <string_view>

namespace ini_syntax {

constexpr uint32_t kPooled = 0x80000000u;  // a span of the pool, not of the text

// Bytes of the text as read, or of the pool of names and values that escapes changed.
struct Span {
    uint32_t off = 0;  // top bit: in the pool rather than the text
    uint32_t len = 0;
};

inline std::string_view span_view(const std::string& text, const std::string& pool, Span s) {
    if (s.off & kPooled) return std::string_view(pool).substr(s.off & ~kPooled, s.len);
    return std::string_view(text).substr(s.off, s.len);
}

// `bytes` appended to the pool, and where they stand there.
inline Span pool_bytes(std::string& pool, std::string_view bytes) {
    Span s;
    s.off = uint32_t(pool.size()) | kPooled;
    s.len = uint32_t(bytes.size());
    pool.append(bytes);
    return s;
}
constexpr char kSeparator = '/';
constexpr char kImmutablePrefix = '!';

// What wxString::Trim removes.
inline bool is_trimmed_space(unsigned char c) { return c < 127 && std::iswspace(wint_t(c)) != 0; }

// A backslash takes the next character as it is (and a trailing one is dropped).
inline void filter_in_entry_name(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && ++i == s.size()) break;
        out += s[i];
    }
}

// Values: "\n", "\r", "\t", "\\" and "\"" are escapes (any other escaped character
// is dropped); a value starting with a quote loses its quotes.
inline void filter_in_value(const char* p, const char* end, std::string& out) {
    out.clear();
    if (p == end) return;
    const bool quoted = *p == '"';
    if (quoted) ++p;
    for (; p != end; ++p) {
        if (*p == '\\') {
            if (++p == end) break;
            switch (*p) {
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                default: break;
            }
        } else if (*p != '"' || !quoted) {
            out += *p;
        }
    }
}

inline uint32_t mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

}  // namespace ini_syntax
