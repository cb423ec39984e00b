#include "cli/commands.h"

int cmd_play(const Args&) { return fail("play: not built yet"); }
