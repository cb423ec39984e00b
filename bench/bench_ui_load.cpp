// Loading a 135-sample set into the main window: identification, 135 button
// labels, the three lists and the filter choice; and opening a 4 MB voice file,
// which imports it first. Needs a display:
//   tests/gui/with-xvfb.sh build/bench/bench_ui_load
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/mstream.h>

#include "lang/builtin_table.h"
#include "lang/language.h"
#include "gui/ids.h"
#include "gui/main_frame.h"

#include "window_bench.h"

using window_bench::NoDialogs;
using window_bench::end_wx;
using window_bench::pump;
using window_bench::start_wx;

namespace {

// A language of the most samples the Play page has buttons for, each with a text.
constexpr int kSamples = 135;
constexpr uint16_t kHeaderSize = 1256;
constexpr uint32_t kTatoo = 987654321;
constexpr int kLangId = 200;

void put(std::vector<uint8_t>& b, size_t off, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[off + size_t(i)] = uint8_t(v >> (8 * i));
}

// A work folder of that language's voice whose 194 sentences each say three samples.
std::string make_set(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> image(kHeaderSize + 8, 0);
    put(image, 8, kTatoo, 4);
    put(image, 16, kHeaderSize, 2);
    put(image, 18, kLangId, 1);
    size_t at = 796;
    for (uint32_t s = 0; s < 194 && at + 6 <= kHeaderSize; ++s) {
        put(image, 20 + 4 * s, 3, 2);
        put(image, 22 + 4 * s, uint32_t(at), 2);
        for (uint32_t k = 0; k < 3; ++k, at += 2) put(image, at, (s * 3 + k) % kSamples, 2);
    }
    put(image, kHeaderSize, kHeaderSize + 8 * kSamples, 4);  // first sample's offset
    const std::string base = (folder / "sample").string();
    std::ofstream(base + "_000.bin", std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                              std::streamsize(image.size()));
    for (int n = 1; n <= kSamples; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "_%03d.wav", n);
        std::ofstream(base + name, std::ios::binary) << "RIFF";
    }
    return base;
}

// A 4 MB voice file of that language: the header image's header, a sample table,
// then 135 samples of about 30 KB.
std::string make_voice(const std::filesystem::path& folder, const std::string& imageBase) {
    std::ifstream in(imageBase + "_000.bin", std::ios::binary);
    std::vector<uint8_t> voice((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    voice.resize(kHeaderSize + 8 * size_t(kSamples));
    uint32_t offset = uint32_t(voice.size());
    for (int n = 0; n < kSamples; ++n) {
        const uint32_t size = 30000 + uint32_t(n) * 17;
        put(voice, kHeaderSize + 8 * size_t(n), offset, 4);
        put(voice, kHeaderSize + 8 * size_t(n) + 4, size, 4);
        offset += size;
    }
    for (int n = 0; n < kSamples; ++n) voice.insert(voice.end(), 30000 + size_t(n) * 17, uint8_t(n));
    const std::string path = (folder / "voice.vpm").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(voice.data()),
                                                std::streamsize(voice.size()));
    return path;
}

struct Fixture {
    std::filesystem::path dir;
    language_list_t catalogue;
    NoDialogs dialogs;
    std::unique_ptr<wxFileConfig> config;
    Tembrix* frame = nullptr;
    std::string sets[2];
    std::string voice;
};
Fixture* g_fixture = nullptr;

// Opening a voice while none is shown: every label, enabled state, list and the
// filter choice change.
void BM_LoadSampleSet(benchmark::State& state) {
    Fixture& f = *g_fixture;
    for (auto _ : state) {
        state.PauseTiming();
        f.frame->LoadSampleSet("");
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.frame->LoadSampleSet(f.sets[0]));
    }
}
BENCHMARK(BM_LoadSampleSet)->Unit(benchmark::kMillisecond);

// The same, until the shown window has processed what the load queued (layout, redraw).
void BM_LoadSampleSetAndRedraw(benchmark::State& state) {
    Fixture& f = *g_fixture;
    for (auto _ : state) {
        state.PauseTiming();
        f.frame->LoadSampleSet("");
        pump();
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.frame->LoadSampleSet(f.sets[0]));
        pump();
    }
}
BENCHMARK(BM_LoadSampleSetAndRedraw)->Unit(benchmark::kMillisecond);

// Another work folder of the same voice: the texts stay, the title and lists change.
void BM_LoadAnotherSetOfTheSameVoice(benchmark::State& state) {
    Fixture& f = *g_fixture;
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(f.frame->LoadSampleSet(f.sets[++i % 2]));
}
BENCHMARK(BM_LoadAnotherSetOfTheSameVoice)->Unit(benchmark::kMillisecond);

// The way back: Close, which empties every view.
void BM_CloseSampleSet(benchmark::State& state) {
    Fixture& f = *g_fixture;
    for (auto _ : state) {
        state.PauseTiming();
        f.frame->LoadSampleSet(f.sets[0]);
        state.ResumeTiming();
        f.frame->LoadSampleSet("");
    }
}
BENCHMARK(BM_CloseSampleSet)->Unit(benchmark::kMillisecond);

// Open of a 4 MB voice file as the user does it (goal: under 100 ms): the import
// writes its work folder, then the set is loaded into every view.
void BM_OpenVoiceFile(benchmark::State& state) {
    Fixture& f = *g_fixture;
    f.dialogs.openPath = f.voice;
    for (auto _ : state) {
        state.PauseTiming();
        f.frame->LoadSampleSet("");
        if (state.range(0)) std::filesystem::remove_all(f.dir / "voice");  // a first open: a new work folder
        pump();
        state.ResumeTiming();
        f.frame->ProcessCommand(ID_OPEN);
    }
    if (f.frame->GetDocument().Language() == nullptr) state.SkipWithError("the opened voice was not identified");
}
// fresh:1 makes a new work folder; fresh:0 opens over the folder of the last open,
// whose files already hold their bytes and are compared, not written.
BENCHMARK(BM_OpenVoiceFile)->ArgName("fresh")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!start_wx(argc, argv)) return 2;
    {
        Fixture f;
        f.dir = std::filesystem::temp_directory_path() / ("tembrix-bench-" + std::to_string(::getpid()));
        f.sets[0] = make_set(f.dir / "A");
        f.sets[1] = make_set(f.dir / "B");
        f.voice = make_voice(f.dir, f.sets[0]);
        load_builtin_languages(f.catalogue);
        language_t* lang = f.catalogue.append("bench");
        lang->Name = "Benchmark";
        lang->SampleCount = kSamples;
        lang->HeaderSize = kHeaderSize;
        lang->Tatoo = int32_t(kTatoo);
        lang->LangId = kLangId;
        for (int n = 1; n <= kSamples; ++n) lang->sample_texts.push_back(wxString::Format("sample text %d", n));
        wxMemoryInputStream empty("", 0);
        f.config = std::make_unique<wxFileConfig>(empty, wxConvISO8859_1);
        // The recent files that Open keeps go to the benchmark's folder, not the user's.
        setenv("XDG_STATE_HOME", (f.dir / "state").c_str(), 1);
        f.frame = new Tembrix(std::make_unique<EditorContext>(f.catalogue, f.config.get(), "", f.dialogs));
        f.frame->Show();
        pump();
        if (!f.frame->LoadSampleSet(f.sets[0])) {
            std::fprintf(stderr, "the benchmark's voice was not identified\n");
            return 1;
        }
        g_fixture = &f;
        benchmark::RunSpecifiedBenchmarks();
        f.frame->Destroy();
        pump();
        std::filesystem::remove_all(f.dir);
    }
    end_wx();
    return 0;
}
