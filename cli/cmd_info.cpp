#include "cli/commands.h"

int cmd_info(const Args&) { return fail("info: not built yet"); }
