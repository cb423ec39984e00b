#include "cli/commands.h"

int cmd_extract(const Args&) { return fail("extract: not built yet"); }
