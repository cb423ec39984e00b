// What the window does with an exception that a command let out.
#pragma once

class wxWindow;

// The text the status line shows when memory ran out during a command.
extern const char kOutOfMemoryStatus[];

// Call only while an exception is being handled (inside a catch block). Out of
// memory is said in `top`'s status line and the window goes on: true. Every write is
// whole or not done, so nothing on disk is half-changed. Anything else is not the
// window's to handle: it is thrown on.
bool report_command_failure(wxWindow* top);
