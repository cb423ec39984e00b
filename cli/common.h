// Shared pieces of the tembrix-vpm commands.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include <wx/string.h>

#include "io/byte_source.h"

class language_list_t;

// Exit statuses of every command.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Prints "tembrix-vpm: <message>" on stderr and returns kExitFailed.
int fail(const wxString& message);

// UTF-8 on stdout, one record a line.
void print_line(const wxString& line);
// Flushes standard output now (before a message on stderr, say); a failure is kept
// for finish_output.
void flush_output();
// Flushes standard output. `status` when everything written reached it; otherwise one
// line on stderr and kExitFailed (a full disk must not pass for a complete listing).
int finish_output(int status);
wxString from_utf8(const std::string& s);

// The catalogue as the window has it: built-in table, then config.ini from the
// user data folder (read only; nothing is ever written).
const language_list_t& cli_catalogue();

// What a FILE argument names: a voice file, or the sample set of a work-folder file.
struct Target {
    bool isVoiceFile = false;  // a ".vpm"
    wxString path;             // as given
    wxString sampleBase;       // for a work-folder file
};
// False (with a one-line reason) when FILE is neither a .vpm nor named like a file
// of a work folder ("..._NNN.wav" / "..._NNN.bin").
bool resolve_target(const wxString& file, Target& target, wxString& reason);

// The sample base path FILE works on: the work folder of a voice file (the one an
// extract makes beside it), or the set of a work-folder file. False (with a one-line
// reason) for what resolve_target refuses and for a voice file whose name leaves no
// work folder (".vpm").
bool resolve_sample_base(const wxString& file, wxString& base, wxString& reason);

// Opens `path` for reading. Null when it cannot be, with `reason` set to
// "cannot open <what> '<path>': <why>" (no <what> when it is empty).
std::unique_ptr<FileSource> open_source(const wxString& path, const wxString& what, wxString& reason);
