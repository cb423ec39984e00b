// Shared pieces of the tembrix-vpm commands.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include <wx/string.h>

#include "io/byte_source.h"
#include "voice/voice_set.h"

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

// The catalogue as the window has it: built-in table, then config.ini from the
// user data folder (read only; nothing is ever written).
const language_list_t& cli_catalogue();

// The voice set FILE names (a .vpm's work folder, the folder, or any file of it),
// opened against the tool's catalogue.
Expected<VoiceSet> open_voice_set(const wxString& file);
// True when FILE names a voice file itself (".vpm"), which info, sentences, play and
// set-langid read or change in place of its work folder.
bool names_voice_file(const wxString& file);
// Prints the failure's line as fail() does; returns kExitFailed.
int fail(const Error& error);

