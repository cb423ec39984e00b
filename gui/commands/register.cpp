// Every command of the window; a file of commands registers here once.
#include "gui/command_registry.h"
#include "gui/commands/commands.h"

void register_commands(CommandRegistry& registry) {
    register_file_commands(registry);
    register_sample_commands(registry);
    register_window_commands(registry);
    register_sentence_commands(registry);
    register_help_commands(registry);
}
