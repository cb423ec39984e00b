// A work folder as an import leaves it: a voice file whose samples are WAV tones,
// and beside it its folder with the header image and one file per sample (so the
// voice file is there to revert from).
#pragma once
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/voice_ops.h"
#include "support/wav.h"

namespace voice_folder {

// Sample k (1-based) is a `seconds` tone of 300 + 20 k Hz in `format` at `rate`,
// mono, with `amplitude` of full scale.
inline fixtures::Voice tone_voice(size_t count, wav::Format format, int rate = 22050, double seconds = 0.5,
                                  double amplitude = 0.2, int blockAlign = 512) {
    fixtures::Voice v;
    v.sentences = {{0, 1}};
    for (size_t k = 1; k <= count; ++k) {
        wav::Options opt;
        opt.blockAlign = blockAlign;
        v.samples.push_back(
            wav::encode(format, rate, 1, wav::tone(rate, 1, seconds, 300.0 + 20.0 * double(k), amplitude), opt));
    }
    return v;
}

inline std::string sample_path(const std::string& base, long n) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "_%03ld.wav", n);
    return base + suffix;
}

// Writes `voice` as dir/name.vpm and its work folder dir/name/; returns the sample base path.
inline std::string make(const fixtures::TempDir& dir, const fixtures::Voice& voice, const std::string& name = "Voice") {
    fixtures::write_file(dir / (name + ".vpm"), voice.build());
    std::filesystem::create_directory(dir / name);
    const std::string base = dir / (name + "/sample");
    fixtures::write_file(base + "_000.bin", voice.image());
    for (size_t k = 0; k < voice.samples.size(); ++k) fixtures::write_file(sample_path(base, long(k + 1)), voice.samples[k]);
    return base;
}

// Every path below `dir` with the bytes of each file: a folder compared before and
// after an operation, byte for byte.
inline std::map<std::string, fixtures::Bytes> snapshot(const std::string& dir) {
    std::map<std::string, fixtures::Bytes> files;
    for (const std::string& path : voiceops::list_tree(dir))
        files[path] = std::filesystem::is_regular_file(path) ? fixtures::read_file(path) : fixtures::Bytes();
    return files;
}

}  // namespace voice_folder
