// What files dropped on the window mean: a voice to open, or samples to replace,
// each named by the number its file name carries.
#pragma once
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// The sample number a file name carries in one of the forms a user is told of:
// "042.wav", "sample_042.flac" (or "Sample 042"), "042 - text.mp3" give 42. 0 for any
// other name, whatever digits it holds ("Kilometer (2).wav", "take 12 v2.wav").
long sample_number_in_name(const wxString& path);

// True for a file Open would open: a voice file (".vpm"), or what names a set whose
// header image is there (a file of a work folder, or the folder).
bool opens_as_voice(const wxString& path);

struct DroppedSample {
    long number = 0;
    wxString path;
};

struct SkippedFile {
    wxString path;
    wxString why;  // one line: "no sample number in its name", ...
};

struct DropPlan {
    wxString open;                         // a file to open as Open does; then nothing else is done
    std::vector<DroppedSample> replace;    // ascending by number, each number once
    std::vector<SkippedFile> skipped;      // in the order dropped
};

class VoiceSet;

// Plans the drop of `paths`. `target` is the sample whose Play button took the drop
// (0: the window); `set` the loaded voice (null: none is loaded).
// One file on a button replaces that sample; one file that Open would open, dropped
// on the window, opens; every other file replaces the sample its name carries.
DropPlan plan_drop(const wxArrayString& paths, long target, const VoiceSet* set);
