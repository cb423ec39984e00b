// WAV files that broke the loader once (found by fuzz/fuzz_wav), kept as tiny
// files in tests/data: each loads to a sound result, and the sanitizer build
// shows that it gets there without undefined behaviour.
#include <string>

#include "sound_fixture.h"

namespace {

struct Case {
    const char* file;
    bool ok;  // holds something to play
};

}  // namespace

TEST_F(SoundTest, FilesThatOnceBrokeTheLoaderLoadCleanly) {
    const Case cases[] = {
        // Six channels of 8-bit PCM with four bytes of data: not one whole frame,
        // so the conversion gives nothing and nothing is copied.
        {"wav_six_channels_no_whole_frame.wav", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(TEMBRIX_TEST_DATA) + "/" + c.file;
        const fixtures::Bytes bytes = fixtures::read_file(path);
        ASSERT_FALSE(bytes.empty());
        Sound fromMemory, fromFile;
        const Result memory = fromMemory.Create(bytes.data(), bytes.size());
        const Result file = fromFile.Create(path);
        EXPECT_EQ(fromMemory.IsOk(), c.ok) << memory.message();
        EXPECT_EQ(fromFile.IsOk(), c.ok) << file.message();
        if (!c.ok) {
            EXPECT_FALSE(memory.message().empty());
        }
    }
    EXPECT_FALSE(fixtures::exists(m_output)) << "loading opened the output device";
}
