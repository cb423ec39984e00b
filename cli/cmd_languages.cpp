#include "cli/commands.h"

int cmd_languages(const Args&) { return fail("languages: not built yet"); }
