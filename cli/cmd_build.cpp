#include "cli/commands.h"

int cmd_build(const Args&) { return fail("build: not built yet"); }
