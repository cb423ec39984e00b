// Speech from the user's own engine: a program run without a shell, with the
// placeholders {text}, {out} and {lang} filled into its arguments, that writes a WAV
// file. The text is never interpreted: it is one argument, or standard input when no
// argument names {text}. A command that fails, hangs or writes what is no audio
// changes nothing and is told in one line.
#pragma once
#include <cstdint>
#include <vector>
#include <wx/string.h>

#include "convert/audio_frames.h"
#include "io/result.h"

struct CommandLimits {
    int seconds = 30;                       // the longest one sample may take
    uint64_t maxBytes = 64ull * 1024 * 1024;  // the most it may write to {out}
};

// The command line split into words as a shell would split it, without expanding
// anything: blanks separate words; '...' keeps everything, "..." keeps all but \" and
// \\, and a backslash outside quotes keeps the next character. Fails on an unclosed
// quote or an empty command, or when no word holds {out}.
Expected<std::vector<wxString>> split_speech_command(const wxString& command);

// Runs `command` once for `text` in language `lang` and reads the WAV file it wrote.
Result run_speech_command(const wxString& command, const wxString& text, const wxString& lang, AudioFrames& out,
                          const CommandLimits& limits = CommandLimits());
