// The main() of a benchmark of code that needs wxBase set up (wxString
// conversions, wxFileConfig): wx first, then Google Benchmark as its own main does.
#pragma once
#include <benchmark/benchmark.h>
#include <wx/init.h>

inline int run_benchmarks_with_wx(int argc, char** argv) {
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
