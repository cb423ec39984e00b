// A WAV file of arbitrary bytes, decoded from memory, and from a file as a sample
// file is and from inside a larger file as a voice file's sample is: all three give
// the same sound, which the sound layer takes. No output device is opened: nothing plays.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <vector>

#include "audio/sound.h"
#include "convert/playback_frames.h"
#include "fuzz_check.h"

namespace {

// The most output one input byte can give: a 4-bit ADPCM byte is two frames,
// and the lowest accepted rate (4000 Hz) is stretched twelve times to kRate.
constexpr size_t kSamplesPerByte = 2 * (Sound::kRate / 4000);
// A block header alone can give a frame or two more; a little room for that.
constexpr size_t kSampleSlack = 4096;
// Bytes before and after the WAV in the file that holds it as a voice file would.
constexpr size_t kAround = 16;

std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Nothing here plays, but should anything open a device, let it be none.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_path = fuzz_private_dir("wav") + "/voice.vpm";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Sound sound;
    std::vector<float> frames;
    Result loaded = load_playback(data, size, frames);
    if (loaded) loaded = sound.Create(frames);
    {
        std::ofstream f(g_path, std::ios::binary | std::ios::trunc);
        const std::string around(kAround, 'A');
        f << around;
        f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        f << around;
        FUZZ_CHECK(f.good());
    }
    Sound inside;
    std::vector<float> insideFrames;
    if (load_playback(wxString::FromUTF8(g_path), kAround, size, insideFrames)) inside.Create(insideFrames).discard();  // compared below
    FUZZ_CHECK(inside.IsOk() == sound.IsOk() && inside.Samples() == sound.Samples());
    if (!loaded) {
        FUZZ_CHECK(!sound.IsOk() && !loaded.message().empty());
        return 0;
    }
    FUZZ_CHECK(!sound.Samples().empty() && sound.Duration() > 0);
    // Output in proportion to the input, whatever its header claims.
    FUZZ_CHECK(sound.Samples().size() <= kSamplesPerByte * size + kSampleSlack);
    FUZZ_CHECK(sound.Duration() <= Sound::kMaxSeconds + 0.01);
    // Joining sounds, as a sentence does.
    Sound joined;
    joined.Append(sound);
    joined.Append(sound);
    FUZZ_CHECK(joined.Samples().size() == 2 * sound.Samples().size());
    return 0;
}
