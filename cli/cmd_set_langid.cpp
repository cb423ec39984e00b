#include "cli/commands.h"

int cmd_set_langid(const Args&) { return fail("set_langid: not built yet"); }
