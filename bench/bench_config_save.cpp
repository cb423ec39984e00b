// Saving config.ini after one added sentence, as the window does at every change: the
// file is read again, this editor's change laid over it, and the whole written back.
// The file is 64 MB (under the 64 MiB a configuration may have): 1,200 languages of
// 600 sample texts and 40 sentences each, and one language of 30,000 sentences.
//   ms             one save
// Goal: under 2 s. The before (the file read into a wxFileConfig, whose sorted arrays
// cost each read entry the length of its group) takes minutes: --benchmark_filter=-Before skips it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <wx/fileconf.h>
#include <wx/init.h>

#include "config/config_store.h"
#include "config/configuration.h"
#include "io/ini_text.h"
#include "wx_benchmark_main.h"

namespace {

constexpr size_t kFileBytes = 64'000'000;
constexpr int kSampleTexts = 600;
constexpr int kSentencesEach = 40;
constexpr int kLongList = 30000;

std::string large_config() {
    std::string text;
    text.reserve(kFileBytes + 4096);
    char line[160];
    const auto sentences = [&](int count) {
        std::snprintf(line, sizeof line, "UserSentenceCount=%d\n", count);
        text += line;
        for (int n = 1; n <= count; ++n) {
            std::snprintf(line, sizeof line, "UserSentence_%03d=%d %d %d %d\n", n, n % 600 + 1, n % 7 + 1, n % 13 + 40,
                          n % 31 + 100);
            text += line;
        }
    };
    text += "[Languages/de]\n";
    sentences(kLongList);
    for (int g = 0; text.size() < kFileBytes; ++g) {
        std::snprintf(line, sizeof line,
                      "[Languages/v%04d]\nName=Voice %d\nLangId=%d\nHeaderSize=1356\nTatoo=%d\nSampleCount=%d\n", g, g,
                      g % 256, 200000 + g, kSampleTexts);
        text += line;
        for (int n = 1; n <= kSampleTexts && text.size() < kFileBytes; ++n) {
            std::snprintf(line, sizeof line, "Sample_%03d=text of sample %d of voice %d\n", n, n, g);
            text += line;
        }
        sentences(kSentencesEach);
    }
    return text;
}

double ms_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// A data folder holding the large config.ini, and the window's configuration read from it.
struct Setup {
    std::filesystem::path dir;
    wxString path;
    std::unique_ptr<wxFileConfig> config;
    long count = kLongList;
    Setup() {
        dir = std::filesystem::temp_directory_path() / ("tembrix-bench-config-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        path = wxString::FromUTF8((dir / "config.ini").string());
        std::string text = large_config();
        {
            std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen((dir / "config.ini").c_str(), "wb"), std::fclose);
            std::fwrite(text.data(), 1, text.size(), f.get());
        }
        config = user_sentence_config(IniText(std::move(text)));
    }
    ~Setup() { std::filesystem::remove_all(dir); }
    void AddSentence() {
        ++count;
        config->Write("/Languages/de/UserSentenceCount", count);
        config->Write(wxString::Format("/Languages/de/UserSentence_%03ld", count), "1 2 3");
    }
};

void BM_SaveAfterOneAddedSentence(benchmark::State& state) {
    Setup setup;
    ConfigStore store(*setup.config, setup.path);
    double ms = 0;
    for (auto _ : state) {
        setup.AddSentence();
        const auto t = std::chrono::steady_clock::now();
        const Result saved = store.Save();
        ms += ms_since(t);
        if (!saved) state.SkipWithError(saved.message().c_str());
    }
    state.counters["ms"] = ms / double(state.iterations());
    state.counters["file_mb"] = double(std::filesystem::file_size(setup.dir / "config.ini")) / 1e6;
}
BENCHMARK(BM_SaveAfterOneAddedSentence)->Unit(benchmark::kMillisecond)->Iterations(3);

// Before: the same save with the file read into a wxFileConfig and written from it.
void BM_Before_SaveThroughWxFileConfig(benchmark::State& state) {
    Setup setup;
    const ConfigStore::Entries base = ConfigStore::EntriesOf(*setup.config);
    double ms = 0;
    for (auto _ : state) {
        setup.AddSentence();
        const auto t = std::chrono::steady_clock::now();
        std::string bytes;
        if (!read_config_text(setup.path, bytes)) state.SkipWithError("cannot read config.ini");
        std::unique_ptr<wxFileConfig> theirs = config_from_bytes(bytes);
        ConfigStore::Merge(base, ConfigStore::EntriesOf(*setup.config), *theirs);
        const Result saved = save_config(*theirs, setup.path);
        ms += ms_since(t);
        if (!saved) state.SkipWithError(saved.message().c_str());
    }
    state.counters["ms"] = ms / double(state.iterations());
}
BENCHMARK(BM_Before_SaveThroughWxFileConfig)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return run_benchmarks_with_wx(argc, argv); }
