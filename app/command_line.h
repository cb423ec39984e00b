// The editor's command line: `tembrix [FILE]`, with --help and --version.
#pragma once
#include <wx/string.h>

struct CommandLine {
    enum Action {
        Run,      // start the window, opening `file` when one is given
        Help,     // print `text` (the usage) to standard output and exit 0
        Version,  // print `text` to standard output and exit 0
        Error,    // print `text` (what is wrong, then the usage) to standard error and exit 2
    };
    Action action = Run;
    wxString file;  // absolute; a file:// URI (as some desktops pass) is taken as its path
    wxString text;
};

// Parses the arguments after the program name (argv[1] onwards).
CommandLine parse_command_line(int argc, char** argv);
