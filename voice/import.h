// Import: split a voice file into its work folder (header image + one WAV per sample).
#pragma once
#include <functional>
#include <wx/string.h>

// Receives the status texts of an operation at the moment the window shows them.
using StatusFn = std::function<void(const wxString&)>;

struct ImportObserver {
    StatusFn status;                  // "Importing VPM file...", "... Done", "... Failed (...)"
    std::function<void()> beginWrite; // about to write the work folder (the window freezes)
    std::function<void()> endWrite;   // done writing, successfully or not (the window thaws)
};

struct ImportResult {
    enum Kind {
        Done,          // every file written; sampleBase names the new set
        CannotRead,    // the voice file could not be opened; nothing was written
        NotAVoice,     // refused as malformed; nothing was created
        CannotWrite,   // a file could not be created or written (or the voice file could not be
                       // read to the end); sampleBase names the incomplete set
    };
    Kind kind = CannotRead;
    wxString sampleBase;   // set for Done and CannotWrite
    wxString message;      // the last status text (also for CannotRead)
    wxString detail;       // one line saying why it failed, naming the file (for the command line)
    bool ok() const { return kind == Done; }
};

ImportResult import_voice(const wxString& voicePath, const ImportObserver& observer = {});
