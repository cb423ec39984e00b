#include "convert/measure_text.h"

#include <cmath>

namespace {

// `value` rounded half away from zero to `decimals` decimals, with a zero that
// carries no sign (printf would write -0.04 as "-0.0").
wxString figure(double value, int decimals, bool withSign) {
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0.0;
    return wxString::Format(withSign ? "%+.*f" : "%.*f", decimals, rounded);
}

}  // namespace

wxString level_figure(double db) { return std::isfinite(db) ? figure(db, 1, false) : wxString("-inf"); }

wxString level_text(double db, const char* unit) { return level_figure(db) + " " + unit; }

wxString difference_text(double value, const char* unit) { return figure(value, 1, true) + " " + unit; }

wxString seconds_figure(double seconds, int decimals) { return figure(seconds, decimals, false); }

wxString seconds_text(double seconds, int decimals) { return seconds_figure(seconds, decimals) + " s"; }
