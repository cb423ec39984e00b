// A voice file of arbitrary bytes: the header summary, the checks, and the
// import into a work folder, which the target removes after every input.
// A file the checks accept imports into exactly its header image and samples;
// a refused one leaves no work folder behind.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define FUZZ_WITH_WX
#include "fuzz_check.h"
#include "io/byte_source.h"
#include "voice/header.h"
#include "voice/import.h"

namespace fs = std::filesystem;

namespace {

std::string g_dir;  // private folder for the whole run

std::vector<uint8_t> read_all(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool same(const std::vector<uint8_t>& file, const uint8_t* data, size_t size) {
    return file.size() == size && (size == 0 || std::memcmp(file.data(), data, size) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_abort_on_wx_asserts();
    g_dir = fuzz_private_dir("voice");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const MemorySource src(data, size);
    VoiceHeader summary;
    const bool haveSummary = read_header_summary(src, summary);

    std::vector<SampleEntry> table;
    const Expected<VoiceHeader> checked = check_voice_file(src, &table);
    const bool accepted = checked.ok();
    const VoiceHeader header = accepted ? *checked : VoiceHeader();
    if (accepted) {
        FUZZ_CHECK(haveSummary && header.SampleCount == summary.SampleCount);
        FUZZ_CHECK(header.HeaderSize >= kMinHeaderSize && table.size() == header.SampleCount);
        // Every sample lies after the table and ends inside the file.
        const uint64_t tableEnd = uint64_t(header.HeaderSize) + uint64_t(header.SampleCount) * kSampleEntrySize;
        for (const SampleEntry& e : table)
            FUZZ_CHECK(e.offset >= tableEnd && e.offset <= size && e.length <= size - e.offset);
        // Checking without keeping the table gives the same answer.
        const Expected<VoiceHeader> again = check_voice_file(src);
        FUZZ_CHECK(again && again->SampleCount == header.SampleCount);
    } else {
        const std::string& reason = checked.error().detail();
        FUZZ_CHECK(!reason.empty() && reason.find('\n') == std::string::npos);
    }

    const fs::path voice = fs::path(g_dir) / "voice.vpm";
    const fs::path folder = fs::path(g_dir) / "voice";
    {
        std::ofstream f(voice, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        FUZZ_CHECK(f.good());
    }
    const Result result = import_voice(wxString::FromUTF8(voice.string()));
    if (accepted) {
        FUZZ_CHECK(result.ok());
        // The names an extract gives, spelt out here as the user is told of them.
        const auto sample = [&folder](size_t n) {
            char name[32];
            std::snprintf(name, sizeof name, "sample_%03zu.wav", n);
            return (folder / name).string();
        };
        FUZZ_CHECK(same(read_all((folder / "sample_000.bin").string()), data, size_t(header.HeaderSize) + 8));
        for (size_t k = 0; k < table.size(); ++k)
            FUZZ_CHECK(same(read_all(sample(k + 1)), data + table[k].offset, table[k].length));
        FUZZ_CHECK(!fs::exists(sample(table.size() + 1)));
    } else {
        FUZZ_CHECK(result.error().kind() == Failure::Malformed && !message_of(result).empty());
        FUZZ_CHECK(!fs::exists(folder));
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::remove(voice, ec);
    return 0;
}
