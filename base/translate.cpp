/*
 * Keeps the installed lookups in atomics; each call copies the pointer once and calls that copy.
 * fill() copies text through and turns %% into %. It puts values in for %s and %d in order, or for
 * %N$s and %N$d by position N counted from 1. Anything else stays as written.
 */
#include "base/translate.h"

#include <atomic>
#include <cctype>

namespace {
std::atomic<TranslateOne> g_one{nullptr};
std::atomic<TranslatePlural> g_plural{nullptr};
}  // namespace

void set_translator(TranslateOne one, TranslatePlural plural) {
    g_one = one;
    g_plural = plural;
}

std::string tr(const char* english) {
    const TranslateOne one = g_one;
    return one ? one(english) : std::string(english);
}

std::string tr_n(const char* one, const char* other, std::uint64_t n) {
    const TranslatePlural plural = g_plural;
    if (plural) return plural(one, other, n);
    return n == 1 ? one : other;
}

std::string fill(std::string_view format, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(format.size() + 32);
    std::size_t next = 0;  // the value an unnumbered placeholder takes
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // %s, %d, or %N$s / %N$d
        std::size_t j = i + 1;
        std::size_t position = 0;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
            position = position * 10 + static_cast<std::size_t>(format[j++] - '0');
        const bool numbered = j > i + 1 && j < format.size() && format[j] == '$' && position > 0;
        if (numbered) ++j;
        else if (j > i + 1) j = format.size();  // digits without '$': not ours
        if (j >= format.size() || (format[j] != 's' && format[j] != 'd')) {
            out += '%';
            continue;
        }
        // Numbered values do not move `next`: "%2$s %s" with ("a", "b") gives "b a".
        const std::size_t index = numbered ? position - 1 : next++;
        if (index >= values.size()) {
            out.append(format.substr(i, j + 1 - i));
        } else {
            out.append(values.begin()[index]);
        }
        i = j;
    }
    return out;
}
