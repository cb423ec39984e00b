// Crafted files that claim gigabytes in a few KB on disk: every command answers in
// time and memory that follow the bytes there, not the sizes claimed, and a refusal
// is one line with exit 1 even under a memory limit. The memory bound here is ten
// times the goal; bench/bench_hostile_files measures the figures, time among them.
#include <gtest/gtest.h>

#include <fstream>

#include "support/fixtures.h"
#include "support/hostile_files.h"
#include "support/run_tool.h"

using fixtures::TempDir;

namespace {

constexpr long kRssBoundKb = 500 * 1024;  // goal: 50 MB
// A memory limit under which any claim-sized allocation fails at once. AddressSanitizer
// reserves terabytes of address space for its shadow at start, so a build with it
// (the tool is built as this test is) runs without the limit; the memory bound
// still holds there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitAddressSpace = false;
#else
constexpr bool kLimitAddressSpace = true;
#endif
constexpr long kAddressSpaceLimitKb = 1024 * 1024;

class CliBounds : public testing::Test {
protected:
    // Runs "tembrix-vpm ARGS" under the address-space limit.
    run_tool::Result Run(const std::vector<std::string>& args) {
        const std::string limit = kLimitAddressSpace ? "ulimit -v " + std::to_string(kAddressSpaceLimitKb) + " && " : "";
        std::vector<std::string> sh{"-c", limit + "exec \"$0\" \"$@\"", TEMBRIX_VPM_TOOL};
        sh.insert(sh.end(), args.begin(), args.end());
        run_tool::Env env = run_tool::isolated_home(m_dir.path());
        env.emplace_back("SDL_AUDIODRIVER", "disk");
        env.emplace_back("SDL_DISKAUDIOFILE", m_dir / "output.raw");
        return run_tool::run("/bin/sh", sh, env);
    }

    // A refusal: one line naming `why`, exit 1, in little memory.
    void ExpectRefusedSmall(const std::vector<std::string>& args, const std::string& why) {
        const run_tool::Result r = Run(args);
        EXPECT_FALSE(r.signaled);
        EXPECT_EQ(r.status, 1) << r.err;
        ASSERT_EQ(r.err_lines().size(), 1u) << r.err;
        EXPECT_NE(r.err.find(why), std::string::npos) << r.err;
        EXPECT_LT(r.peakRssKb, kRssBoundKb);
        EXPECT_FALSE(fixtures::exists(m_dir / "output.raw")) << "something was played";
    }

    TempDir m_dir;
};

TEST_F(CliBounds, VoiceOfAGigabyteOfEmptyTableEntriesIsRefusedAtOnceByEveryCommand) {
    const std::string vpm = m_dir / "Sparse.vpm";
    ASSERT_TRUE(hostile::sparse_table_voice(vpm, hostile::kGiB));
    const std::vector<std::vector<std::string>> commands = {
        {"info", vpm},
        {"sentences", vpm},
        {"extract", vpm},
        {"play", vpm, "--sample", "1"},
        {"play", vpm, "--sentence", "1"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + " " + (args.size() > 2 ? args[2] : ""));
        ExpectRefusedSmall(args, "sample 2 (offset 0, length 0) lies inside the header or the sample table");
    }
    EXPECT_FALSE(fixtures::exists(m_dir / "Sparse")) << "extract created the work folder";
}

TEST_F(CliBounds, SampleOfAGigabyteIsRefusedFromItsHeader) {
    const std::string vpm = m_dir / "Big.vpm";
    ASSERT_TRUE(hostile::voice_with_one_sample(vpm, uint32_t(hostile::kGiB)));
    std::filesystem::create_directory(m_dir / "Big");
    // The work folder's header image: the voice file's header and sample table.
    fixtures::Bytes head(4096);
    std::ifstream(vpm, std::ios::binary).read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    const size_t imageSize = size_t(head[16] | (head[17] << 8)) + 8;
    ASSERT_LE(imageSize, head.size());
    head.resize(imageSize);
    fixtures::write_file(m_dir / "Big/sample_000.bin", head);
    const std::string wav = m_dir / "Big/sample_001.wav";
    ASSERT_TRUE(hostile::silent_wav(wav, uint32_t(hostile::kGiB)));
    for (const std::string& file : {vpm, wav}) {
        SCOPED_TRACE(file);
        ExpectRefusedSmall({"play", file, "--sample", "1"}, "too long to play");
    }
}

}  // namespace
