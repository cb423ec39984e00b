// What tembrix-vpm loads: the commands that play nothing run without the sound and
// audio-file libraries; the sound commands run in the helper beside the tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/run_tool.h"

namespace {

// The sound layer and the audio-file libraries with the codecs libsndfile brings,
// which only the helper links.
const char* const kSoundLibraries[] = {"libSDL2", "libsndfile", "libsoxr", "libebur128", "libFLAC",
                                       "libvorbis", "libopus", "libmpg123", "libmp3lame"};

// The shared objects the dynamic loader brought in during a run, at start or later
// (LD_DEBUG=libs prints "file=NAME [0];  ..." for each one it maps).
std::vector<std::string> loaded_objects(const run_tool::Result& r) {
    std::vector<std::string> objects;
    for (const std::string& line : r.err_lines()) {
        const size_t at = line.find("file=");
        if (at != std::string::npos) objects.push_back(line.substr(at + 5, line.find(' ', at) - at - 5));
    }
    return objects;
}

bool has_object(const std::vector<std::string>& objects, const std::string& library) {
    for (const std::string& o : objects)
        if (o.find(library) != std::string::npos) return true;
    return false;
}

}  // namespace

// Each command that plays and converts nothing, run to success on a voice it can
// read: none of them maps the sound library or an audio-file library (those are
// the helper's). wxBase shows that the loader's report is read at all.
TEST(CliStartup, CommandsThatPlayNothingLoadNoSoundOrAudioFileLibrary) {
    fixtures::TempDir dir;
    fixtures::Voice voice = fixtures::Voice::German(110);
    voice.sentences = {{0, 1, 2}};
    fixtures::write_file(dir / "German.vpm", voice.build());
    const std::vector<std::vector<std::string>> runs = {
        {"--help"},
        {"languages"},
        {"info", dir / "German.vpm"},
        {"sentences", dir / "German.vpm"},
        {"extract", dir / "German.vpm"},
        {"build", dir / "German/sample_000.bin", dir / "out.vpm"},
        {"set-langid", dir / "out.vpm", "en_gb_2"},
        // The help of a sound command comes from the tool's own command table.
        {"play", "--help"},
    };
    run_tool::Env env = run_tool::isolated_home(dir.path());
    env.emplace_back("LD_DEBUG", "libs");
    for (const std::vector<std::string>& args : runs) {
        const run_tool::Result r = run_tool::vpm(args, env);
        ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
        const std::vector<std::string> objects = loaded_objects(r);
        ASSERT_TRUE(has_object(objects, "libwx_baseu")) << args[0] << ": LD_DEBUG gave no list\n" << r.err;
        for (const char* library : kSoundLibraries) EXPECT_FALSE(has_object(objects, library)) << args[0] << " loads " << library;
    }
    // The same watch sees the helper load them all.
    const run_tool::Result helper = run_tool::vpm({"devices"}, env);
    ASSERT_EQ(helper.status, 0) << helper.err;
    for (const char* library : kSoundLibraries) EXPECT_TRUE(has_object(loaded_objects(helper), library)) << library;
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
