// tembrix-vpm: the editor's operations on voice files, for scripts and batch work.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/translate.h"
#include "cli/common.h"
#include "cli/program.h"
#include "io/program_folder.h"

namespace {

// The sound helper's file name and its folder relative to this program's once both
// are installed: from the build (TEMBRIX_SOUND_HELPER, TEMBRIX_SOUND_HELPER_FROM_BIN).
constexpr char kSoundHelper[] = TEMBRIX_SOUND_HELPER;
constexpr char kSoundHelperFromBin[] = TEMBRIX_SOUND_HELPER_FROM_BIN;

bool is_executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// The sound helper: beside this program (as built), else where an installation puts it.
std::string sound_helper_path() {
    const std::string folder = running_program_folder();
    if (folder.empty()) return {};
    const std::string dir = folder + "/";
    for (const std::string& candidate :
         {dir + kSoundHelper, dir + kSoundHelperFromBin + "/" + kSoundHelper})
        if (is_executable(candidate)) return candidate;
    return {};
}

// Replaces this process with the helper running the same command line; returns
// only when that cannot be done.
int run_in_sound_helper(const Command& command, int argc, char** argv) {
    const std::string helper = sound_helper_path();
    if (helper.empty()) {
        std::fprintf(stderr, "tembrix-vpm: %s\n",
                     trf("%s needs %s, which is not installed beside tembrix-vpm", command.name, kSoundHelper).c_str());
        return kExitFailed;
    }
    std::vector<char*> args(argv, argv + argc + 1);
    args[0] = const_cast<char*>(helper.c_str());
    std::fflush(nullptr);
    ::execv(helper.c_str(), args.data());
    const int error = errno;
    std::fprintf(stderr, "tembrix-vpm: %s\n", trf("cannot run %s: %s", helper, std::strerror(error)).c_str());
    return kExitFailed;
}

}  // namespace

int main(int argc, char** argv) { return run_program(command_table(), argc, argv, run_in_sound_helper); }
