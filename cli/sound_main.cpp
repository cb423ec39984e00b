// tembrix-vpm-sound: the sound commands of tembrix-vpm, which hands them over to this
// program (see cli/command_table.h). Run as "tembrix-vpm-sound COMMAND ARGS".
#include "cli/program.h"

int main(int argc, char** argv) { return run_program(command_table(), argc, argv, nullptr); }
