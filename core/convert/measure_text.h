// How every part writes a measure: levels in dB (dBFS, LUFS), loudness differences
// in LU, and durations in seconds, for the command line, the check table and the
// recording window alike. Figures are rounded half away from zero to the decimals
// shown, and one that rounds to zero never reads "-0.0".
#pragma once
#include <wx/string.h>

// A level with one decimal: "-12.3", "0.0"; silence (-infinity, or anything not
// finite) reads "-inf".
wxString level_figure(double db);
// The same with its unit: "-12.3 dBFS", "-inf LUFS".
wxString level_text(double db, const char* unit);
// A difference, always signed, with its unit: "+0.3 LU", "-0.3 LU", "+0.0 LU".
wxString difference_text(double value, const char* unit);
// A duration with `decimals` decimals: "1.42"; and with its unit: "1.42 s".
wxString seconds_figure(double seconds, int decimals);
wxString seconds_text(double seconds, int decimals);
