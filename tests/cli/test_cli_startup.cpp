// What tembrix-vpm loads: the commands that play nothing start without the sound
// layer; the sound commands run in the helper beside the tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fixtures.h"
#include "support/run_tool.h"

namespace {

// The shared libraries the dynamic loader brought in during a run (LD_DEBUG=libs).
bool loaded(const run_tool::Result& r, const std::string& library) {
    return r.err.find("calling init: ") != std::string::npos &&
           r.err.find(library) != std::string::npos;
}

}  // namespace

TEST(CliStartup, CommandsThatPlayNothingDoNotLoadSdl) {
    fixtures::TempDir dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"languages"}, {"info", dir / "missing.vpm"}}) {
        const run_tool::Result r = run_tool::vpm(args, {{"LD_DEBUG", "libs"}, {"HOME", dir / "home"},
                                                        {"XDG_CONFIG_HOME", dir / "xdg"}});
        ASSERT_TRUE(r.err.find("calling init: ") != std::string::npos) << "LD_DEBUG gave nothing";
        EXPECT_FALSE(loaded(r, "libSDL2")) << args[0];
    }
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
