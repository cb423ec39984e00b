// Loading the catalogue: the built-in table, and config.ini files shaped as a
// hostile or careless one could be. Each is timed read from its text (as the
// program reads it) and, as the before, through wxFileConfig one read per key.
//   ms             one load
//   peak_heap_mb   the most heap held at once during it (counted at malloc)
// Goals: the built-in table under 3 ms; config.ini with 40,000 groups under 0.5 s;
// 200 groups claiming SampleCount=65536 under 0.5 s and 100 MB.
// The befores of the config.ini shapes take tens of seconds: --benchmark_filter=-Before skips them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <wx/fileconf.h>
#include <wx/init.h>

#include "config/configuration.h"
#include "lang/builtin_table.h"
#include "lang/language.h"
#define TEMBRIX_ALLOC_METER_IMPL
#include "support/alloc_meter.h"
#include "support/hostile_files.h"
#include "support/wx_catalogue.h"
#include "wx_benchmark_main.h"

namespace {

std::string builtin_text() {
    return std::string(reinterpret_cast<const char*>(kBuiltinLanguages), kBuiltinLanguages_size);
}

const std::string& shape(int which) {
    static const std::string shapes[] = {builtin_text(), hostile::many_language_groups(40000),
                                         hostile::claiming_language_groups(200)};
    return shapes[which];
}
const char* const kShapeNames[] = {"builtin table", "config.ini 40k groups", "config.ini 200 x 65536 claimed"};

double ms_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

template <class Load>
void measure(benchmark::State& state, Load load) {
    double ms = 0;
    size_t peak = 0;
    for (auto _ : state) {
        alloc_meter::start();
        const auto t = std::chrono::steady_clock::now();
        load();
        ms += ms_since(t);
        peak = std::max(peak, alloc_meter::peak());
    }
    state.counters["ms"] = ms / double(state.iterations());
    state.counters["peak_heap_mb"] = double(peak) / (1024 * 1024);
    state.SetLabel(kShapeNames[state.range(0)]);
}

// As the program reads it: the table alone, or config.ini's text after the table
// (its catalogue part; the command-line tool reads no more of it).
void BM_FromText(benchmark::State& state) {
    const std::string& text = shape(int(state.range(0)));
    measure(state, [&] {
        language_list_t catalogue;
        if (state.range(0) == 0) {
            load_builtin_languages(catalogue);
        } else {
            load_builtin_languages(catalogue);
            load_languages(catalogue, text.data(), text.size());
        }
        benchmark::DoNotOptimize(catalogue.size());
    });
}
BENCHMARK(BM_FromText)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The window's start: the table, then config.ini read from disk into the catalogue
// and into the global configuration (a wxFileConfig, for the user sentences).
void BM_WindowStartConfiguration(benchmark::State& state) {
    const std::string& text = shape(int(state.range(0)));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tembrix-bench-catalogue-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen((dir / "config.ini").c_str(), "wb"), std::fclose);
        std::fwrite(text.data(), 1, text.size(), f.get());
    }
    measure(state, [&] {
        language_list_t catalogue;
        load_builtin_languages(catalogue);
        std::unique_ptr<wxFileConfig> config = read_user_config(dir.string(), catalogue).value();
        benchmark::DoNotOptimize(config.get());
    });
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WindowStartConfiguration)->DenseRange(1, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Before: the same text through wxFileConfig, one wxConfigBase read per key.
void BM_Before_ThroughWxFileConfig(benchmark::State& state) {
    const std::string& text = shape(int(state.range(0)));
    measure(state, [&] {
        wx_catalogue::Records catalogue;
        if (state.range(0) != 0) wx_catalogue::reference_load(catalogue, builtin_text());
        wx_catalogue::reference_load(catalogue, text);
        benchmark::DoNotOptimize(catalogue.size());
    });
}
BENCHMARK(BM_Before_ThroughWxFileConfig)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Before_ThroughWxFileConfig)->DenseRange(1, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return run_benchmarks_with_wx(argc, argv); }
