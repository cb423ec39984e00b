// Reading a command line against the command table: one parser for every command of
// both programs, so that a usage error reads the same and exits with 2 wherever it
// happens, and --help comes from the table.
#pragma once
#include <map>
#include <string>
#include <vector>
#include <wx/string.h>

#include "cli/command_table.h"

// What a command was given, read by the names the table uses ("FILE", "--sample").
// Numbers are already checked against the table's ranges.
class Args {
public:
    const Command& command() const { return *m_command; }
    // An argument, an option or a flag that was given.
    bool has(const char* name) const;
    // The text of an argument or of an option's value; empty when not given.
    const std::string& text(const char* name) const;
    // The value of a Whole or of a Number.
    long whole(const char* name) const;
    double number(const char* name) const;
    // Every value of an argument that takes many (Param::Many), in order.
    std::vector<long> wholes(const char* name) const;

private:
    friend const Command* read_command_line(const std::vector<Command>&, int, char**, Args&, int&);
    struct Value {
        std::string text;
        long whole = 0;
        double number = 0;
        std::vector<long> wholes;  // every value, for an argument that takes many
    };
    const Value* find(const char* name) const;

    const Command* m_command = nullptr;
    std::map<std::string, Value> m_given;
};

// Reads argv, the program's whole command line, against `table`. Returns the command to
// run with `args` holding what it was given; or null when the program is to end with
// `status` instead: 0 once the help asked for is on stdout, 2 once a usage error is on
// stderr ("tembrix-vpm <command>: <message>", then the command's usage).
const Command* read_command_line(const std::vector<Command>& table, int argc, char** argv, Args& args, int& status);

// A usage error that a command finds itself (a language key the catalogue does not
// know): the same two lines on stderr as the parser's; returns 2.
int usage_error(const Args& args, const wxString& message);
