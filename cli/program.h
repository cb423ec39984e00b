// The main of tembrix-vpm and of its sound helper: the command line is read against the
// command table, then the command runs here or is handed to the program that runs it.
#pragma once
#include <vector>

#include "cli/command_table.h"

// Runs `command` elsewhere with the same command line; returns only on failure.
using HandOver = int (*)(const Command& command, int argc, char** argv);

// The exit status of the command line `argv`. A command that this program does not run
// goes to `handOver` (null: such a command is refused).
int run_program(const std::vector<Command>& table, int argc, char** argv, HandOver handOver);
