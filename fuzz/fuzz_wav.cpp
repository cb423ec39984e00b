// A WAV file of arbitrary bytes, decoded from memory as a sample file is. No
// output device is opened: Sound only decodes and converts until Play.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "audio/sound.h"
#include "fuzz_check.h"

namespace {

// The most output one input byte can give: a 4-bit ADPCM byte is two frames,
// and the lowest accepted rate (4000 Hz) is stretched twelve times to kRate.
constexpr size_t kSamplesPerByte = 2 * (Sound::kRate / 4000);
// A block header alone can give a frame or two more; a little room for that.
constexpr size_t kSampleSlack = 4096;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Nothing here plays, but should anything open a device, let it be none.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Sound sound(data, size);
    if (!sound.IsOk()) {
        FUZZ_CHECK(!sound.LastError().empty());
        return 0;
    }
    FUZZ_CHECK(!sound.Samples().empty() && sound.Duration() > 0);
    // Output in proportion to the input, whatever its header claims.
    FUZZ_CHECK(sound.Samples().size() <= kSamplesPerByte * size + kSampleSlack);
    // Joining sounds, as a sentence does.
    Sound joined;
    joined.Append(sound);
    joined.Append(sound);
    FUZZ_CHECK(joined.Samples().size() == 2 * sound.Samples().size());
    return 0;
}
