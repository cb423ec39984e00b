#include "cli/program.h"

#include <cstdio>
#include <new>
#include <wx/init.h>

#include "base/translate.h"
#include "cli/arguments.h"
#include "cli/common.h"
#include "i18n/translations.h"
#include "io/file_names.h"

int run_program(const std::vector<Command>& table, int argc, char** argv, HandOver handOver) {
    // The user's language first: the help and the usage errors are translated too.
    wxInitializer wx;
    if (!wx.IsOk()) {
        std::fprintf(stderr, "tembrix-vpm: %s\n", tr("cannot initialise wxWidgets").c_str());
        return kExitFailed;
    }
    use_file_system_names();
    // tembrix-vpm's folder as built and installed, and the sound helper's once installed
    // (beside tembrix-vpm as built).
    use_user_language({beside_program("../share/locale"), beside_program(TEMBRIX_LOCALE_FROM_HELPER)});
    Args args;
    int status = kExitUsage;
    const Command* command = read_command_line(table, argc, argv, args, status);
    if (!command) return finish_output(status);
    if (!command->run) {
        if (handOver) return handOver(*command, argc, argv);
        std::fprintf(stderr, "tembrix-vpm %s: %s\n", command->name,
                     trf("this program runs only the sound commands; run 'tembrix-vpm %s'", command->name).c_str());
        return kExitUsage;
    }
    // The readers allocate nothing a file only claims; should memory still run out,
    // the command fails with one line instead of an abort.
    try {
        return finish_output(command->run(args));
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tembrix-vpm: %s\n", trf("%s: out of memory", command->name).c_str());
        return kExitFailed;
    }
}
