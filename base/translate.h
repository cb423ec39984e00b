// Texts shown to the user, in the user's language. The English text is the
// message id of the catalogs (po/): tr() and trf() mark it for xgettext and look
// it up at run time. Until a translator is installed (the programs install one at
// start, see core/i18n), every text stays English, as in the tests.
//
// Formats take the placeholders %s and %d, or %1$s, %2$d ... where a translation
// puts the values in another order; %% is a percent sign. Every value is shown as
// text: strings as they are (UTF-8), numbers in decimal.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

// Marks a text for the catalogs where it is kept (a table of labels) and looked up
// later, when it is shown: tr(entry.label).
#define TR_NOOP(english) (english)

// The translation of `english` (UTF-8), or `english` itself.
std::string tr(const char* english);
// The form of `one` / `other` that the user's language uses for `n`.
std::string tr_n(const char* one, const char* other, std::uint64_t n);

// `format` with its placeholders filled from `values` in order (or by position).
// A placeholder past the values, or one it does not know, is kept as it stands.
std::string fill(std::string_view format, std::initializer_list<std::string_view> values);

namespace translate_detail {
inline std::string_view as_text(std::string_view s) { return s; }
inline std::string_view as_text(const std::string& s) { return s; }
inline std::string_view as_text(const char* s) { return s; }
template <class N, std::enable_if_t<std::is_integral_v<N>, int> = 0>
std::string as_text(N n) { return std::to_string(n); }
}  // namespace translate_detail

// tr(english) with its placeholders filled.
template <class... V>
std::string trf(const char* english, const V&... values) {
    using translate_detail::as_text;
    const auto texts = std::make_tuple(std::string(as_text(values))...);
    return std::apply([&](const auto&... t) { return fill(tr(english), {std::string_view(t)...}); }, texts);
}
// tr_n(one, other, n) with its placeholders filled.
template <class... V>
std::string trf_n(const char* one, const char* other, std::uint64_t n, const V&... values) {
    using translate_detail::as_text;
    const auto texts = std::make_tuple(std::string(as_text(values))...);
    return std::apply([&](const auto&... t) { return fill(tr_n(one, other, n), {std::string_view(t)...}); }, texts);
}

// The lookups tr() and tr_n() use from now on (nullptr: English again).
using TranslateOne = std::string (*)(const char* english);
using TranslatePlural = std::string (*)(const char* one, const char* other, std::uint64_t n);
void set_translator(TranslateOne one, TranslatePlural plural);
