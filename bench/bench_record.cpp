// The recording window with a 5 s take: from Stop to the take's waveform on screen,
// and from Keep to the sample written (conversion, Undo step, changed marks). The
// take is recorded in real time from SDL's disk driver, so each iteration spends
// 5 s recording (not timed). Needs a display and the disk driver:
//   SDL_AUDIODRIVER=disk tests/gui/with-xvfb.sh build/bench/bench_record
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/mstream.h>

#include "audio/sound.h"
#include "convert/replace_sample.h"
#include "convert/sample_survey.h"
#include "convert/take_analysis.h"
#include "gui/waveform_view.h"
#include "gui/main_frame.h"
#include "gui/record_dialog.h"
#include "lang/builtin_table.h"
#include "lang/language.h"
#include "support/capture_input.h"
#include "support/voice_folder.h"
#include "support/voice_sets.h"

#include "window_bench.h"

using window_bench::NoDialogs;
using window_bench::end_wx;
using window_bench::pump;
using window_bench::start_wx;

namespace {

constexpr double kTakeSeconds = 5.0;
constexpr int kIterations = 5;

struct Fixture {
    RecordDialog* dialog = nullptr;
    std::string base;
};
Fixture* g_fixture = nullptr;

void press(RecordDialog* dialog, int id) {
    wxWindow* control = dialog->FindWindow(id);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

// Records a take of kTakeSeconds in real time; the Stop is left to the caller.
bool record_take(RecordDialog* dialog) {
    press(dialog, RecordDialog::ID_RECORD);
    if (!dialog->IsRecording()) return false;
    while (dialog->GetTakeSeconds() < kTakeSeconds) {
        pump();
        wxMilliSleep(5);
    }
    return true;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// CPU time of the GUI thread: what the handler itself costs on a machine that
// other work keeps busy (wall time then mostly measures waiting for a core).
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Stop (the device closes, the take is analysed and drawn) until the window has
// drawn everything the Stop queued.
void BM_StopToWaveformShown(benchmark::State& state) {
    RecordDialog* dialog = g_fixture->dialog;
    double cpu = 0;
    for (auto _ : state) {
        if (!record_take(dialog)) {
            state.SkipWithError(dialog->GetStatus().utf8_str());
            return;
        }
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = thread_cpu_ms();
        press(dialog, RecordDialog::ID_RECORD);
        pump();
        state.SetIterationTime(seconds_since(t0));
        cpu += thread_cpu_ms() - c0;
        if (!dialog->HasTake()) state.SkipWithError("no take after Stop");
        press(dialog, RecordDialog::ID_DISCARD);
    }
    state.counters["gui_cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StopToWaveformShown)->UseManualTime()->Iterations(kIterations)->Unit(benchmark::kMillisecond);

// Keep: through the window's replace (the voice's median loudness, conversion,
// safe write, Undo step, the changed marks) until the sample file is written and
// the window's state says so; the redrawing that follows is not counted.
void BM_KeepToSampleWritten(benchmark::State& state) {
    RecordDialog* dialog = g_fixture->dialog;
    double cpu = 0;
    for (auto _ : state) {
        if (!record_take(dialog)) {
            state.SkipWithError(dialog->GetStatus().utf8_str());
            return;
        }
        press(dialog, RecordDialog::ID_RECORD);
        pump();
        const long n = dialog->GetSession().Current();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = thread_cpu_ms();
        press(dialog, RecordDialog::ID_KEEP);
        state.SetIterationTime(seconds_since(t0));
        cpu += thread_cpu_ms() - c0;
        pump();
        if (dialog->GetSession().Current() == n) state.SkipWithError(dialog->GetStatus().utf8_str());
    }
    state.counters["gui_cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeepToSampleWritten)->UseManualTime()->Iterations(kIterations)->Unit(benchmark::kMillisecond);

// The floor of Keep: the core's replace alone, with the same kind of take.
void BM_ReplaceSampleFromFrames(benchmark::State& state) {
    AudioFrames take;
    take.samples = capture_input::speech(0.6);
    take.samples.resize(capture_input::frames(kTakeSeconds), 0.0f);
    take.rate = capture_input::kRate;
    take.channels = 1;
    for (auto _ : state)
        if (!replace_sample_from_frames(voice_sets::at(g_fixture->base), 100, take, ConvertOptions(), nullptr))
            state.SkipWithError("replace failed");
}
BENCHMARK(BM_ReplaceSampleFromFrames)->Unit(benchmark::kMillisecond);

// The floor of Stop: the analysis of the take (trim bounds, peak, loudness) and
// the waveform's drawing.
void BM_AnalyseTake(benchmark::State& state) {
    AudioFrames take;
    take.samples = capture_input::speech(0.6);
    take.samples.resize(capture_input::frames(kTakeSeconds), 0.0f);
    take.rate = capture_input::kRate;
    take.channels = 1;
    for (auto _ : state) benchmark::DoNotOptimize(analyse_take(take));
}
BENCHMARK(BM_AnalyseTake)->Unit(benchmark::kMillisecond);

void BM_DrawWaveform(benchmark::State& state) {
    std::vector<float> take = capture_input::speech(0.6);
    take.resize(capture_input::frames(kTakeSeconds), 0.0f);
    WaveformView* view = g_fixture->dialog->GetWaveform();
    for (auto _ : state) {
        view->SetTake(take, 20000, 100000);
        view->Update();
    }
    view->Clear();
}
BENCHMARK(BM_DrawWaveform)->Unit(benchmark::kMillisecond);

// What the replace spends most of its time on: the voice's median loudness.
void BM_SurveyVoice(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(survey_samples(voice_sets::at(g_fixture->base)));
}
BENCHMARK(BM_SurveyVoice)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || std::string(driver) != "disk") {
        std::fprintf(stderr, "run with SDL_AUDIODRIVER=disk: the take comes from the disk driver's input file\n");
        return 2;
    }
    if (!start_wx(argc, argv)) return 2;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tembrix-bench-record-" + std::to_string(::getpid()));
    {
        std::filesystem::create_directories(dir);
        // A German voice (110 samples) of word-length tones, as an import leaves it.
        fixtures::Voice voice = fixtures::Voice::German(110);
        for (size_t k = 0; k < voice.samples.size(); ++k)
            voice.samples[k] = wav::encode(wav::Format::Pcm16, 22050, 1,
                                           wav::tone(22050, 1, 0.6, 200.0 + 10.0 * double(k), 0.3));
        const std::string base = dir.string() + "/German/sample";
        fixtures::write_file(dir.string() + "/German.vpm", voice.build());
        std::filesystem::create_directories(dir / "German");
        fixtures::write_file(base + "_000.bin", voice.image());
        for (size_t k = 0; k < voice.samples.size(); ++k)
            fixtures::write_file(voice_folder::sample_path(base, long(k + 1)), voice.samples[k]);

        const std::string input = (dir / "microphone.raw").string();
        capture_input::write(input, capture_input::speech(0.6));
        capture_input::use(input, true);
        window_bench::Window window((dir / "state").string());
        if (!window.Load(base)) return 1;
        Tembrix* frame = window.frame;
        frame->ProcessCommand(ID_RECORD_SAMPLES);
        Fixture f;
        f.base = base;
        f.dialog = frame->GetRecordDialog();
        pump();
        g_fixture = &f;
        benchmark::RunSpecifiedBenchmarks();
    }
    Sound::Shutdown();
    std::filesystem::remove_all(dir);
    end_wx();
    return 0;
}
