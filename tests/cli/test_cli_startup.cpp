// What tembrix-vpm loads: the commands that play nothing start without the sound
// layer and the audio-file libraries; the sound commands run in the helper beside the
// tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fixtures.h"
#include "support/run_tool.h"

namespace {

// The sound layer and the audio-file libraries, which only the helper links.
const char* const kSoundLibraries[] = {"libSDL2", "libsndfile", "libsoxr", "libebur128"};

// The shared libraries the dynamic loader brought in during a run (LD_DEBUG=libs).
bool loaded(const run_tool::Result& r, const std::string& library) {
    return r.err.find("calling init: ") != std::string::npos &&
           r.err.find(library) != std::string::npos;
}

run_tool::Result run_logged(const std::vector<std::string>& args, const fixtures::TempDir& dir) {
    return run_tool::vpm(args, {{"LD_DEBUG", "libs"}, {"HOME", dir / "home"}, {"XDG_CONFIG_HOME", dir / "xdg"},
                                {"SDL_AUDIODRIVER", "disk"}});
}

}  // namespace

TEST(CliStartup, CommandsThatPlayNothingLoadNoSoundOrAudioFileLibrary) {
    fixtures::TempDir dir;
    // The help of a sound command comes from the tool's own command table.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"languages"},
                                                 {"info", dir / "missing.vpm"},
                                                 {"play", "--help"},
                                                 {"record", dir / "missing.vpm", "1", "--seconds", "99"}}) {
        const run_tool::Result r = run_logged(args, dir);
        ASSERT_TRUE(r.err.find("calling init: ") != std::string::npos) << "LD_DEBUG gave nothing";
        for (const char* library : kSoundLibraries) EXPECT_FALSE(loaded(r, library)) << args[0] << ": " << library;
    }
    // The same watch sees the helper load them all.
    const run_tool::Result helper = run_logged({"devices"}, dir);
    ASSERT_EQ(helper.status, 0);
    for (const char* library : kSoundLibraries) EXPECT_TRUE(loaded(helper, library)) << library;
}

TEST(CliStartup, ASoundCommandWithoutItsHelperFailsWithOneLine) {
    fixtures::TempDir dir;
    const std::string lonely = dir / "tembrix-vpm";
    std::filesystem::copy_file(TEMBRIX_VPM_TOOL, lonely);
    const run_tool::Result r = run_tool::run(lonely, {"play", dir / "v.vpm", "--sample", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err_lines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("tembrix-vpm-sound"), std::string::npos) << r.err;
}

TEST(CliStartup, TheHelperRunsOnlyTheSoundCommands) {
    const std::string tool = TEMBRIX_VPM_TOOL;
    const std::string helper = tool.substr(0, tool.rfind('/') + 1) + "tembrix-vpm-sound";
    const run_tool::Result r = run_tool::run(helper, {"languages"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err_lines().size(), 1u) << r.err;
}
