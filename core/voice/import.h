// Import: split a voice file into its work folder (header image + one WAV per sample).
#pragma once
#include <functional>
#include <wx/string.h>

#include "io/result.h"

struct ImportObserver {
    std::function<void()> started;    // the voice file was accepted; the work folder comes next
    std::function<void()> beginWrite; // about to write the work folder (the window freezes)
    std::function<void()> endWrite;   // done writing, successfully or not (the window thaws)
};

// Splits `voicePath` into its work folder. `sampleBase` receives the sample base
// path of the new set whenever writing began, also when it failed part-way.
// Failures: CannotOpen (nothing written), Malformed (detail "not a voice file:
// <why>"; nothing created), CannotCreate (a file or the folder could not be made),
// CannotWrite (a file could not be written), CannotRead (the voice file could not be
// read to the end while copying).
Result import_voice(const wxString& voicePath, wxString* sampleBase = nullptr, const ImportObserver& observer = {});
