// A sample's number as every text shows it, "042", ready to fill into a
// translated format (the formats take text, not printf widths).
#pragma once
#include <cstdio>
#include <string>

inline std::string three_digits(long n) {
    char text[24];
    std::snprintf(text, sizeof text, "%03ld", n);
    return text;
}
