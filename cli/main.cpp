// tembrix-vpm: the editor's operations on voice files, for scripts and batch work.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
        std::fprintf(stderr, "tembrix-vpm: %s needs %s, which is not installed beside tembrix-vpm\n", command.name,
                     kSoundHelper);
        return kExitFailed;
    }
    std::vector<char*> args(argv, argv + argc + 1);
    args[0] = const_cast<char*>(helper.c_str());
    std::fflush(nullptr);
    ::execv(helper.c_str(), args.data());
    std::fprintf(stderr, "tembrix-vpm: cannot run %s: %s\n", helper.c_str(), std::strerror(errno));
    return kExitFailed;
}

}  // namespace

int main(int argc, char** argv) { return run_program(command_table(), argc, argv, run_in_sound_helper); }
