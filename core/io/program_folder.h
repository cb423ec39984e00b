// Where the running program lies, so that the files installed beside it (the sound
// helper, the translations) are found wherever the whole tree was put.
#pragma once
#include <string>

// The folder of the running program's executable (no trailing '/'), as the system
// names it; empty when the system cannot say.
std::string running_program_folder();
