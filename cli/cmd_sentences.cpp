#include "cli/commands.h"

int cmd_sentences(const Args&) { return fail("sentences: not built yet"); }
