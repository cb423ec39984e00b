// Speaking every sample of a 110-sample voice (the German table) with eSpeak NG:
// through the window's Speak (progress dialog, one Undo step, the changed marks),
// with the longest time between two events the window handled (an upper bound:
// no event may have been there to handle); and its floors,
// the core's batch alone and eSpeak NG alone. Needs a display:
//   SDL_AUDIODRIVER=disk tests/gui/with-xvfb.sh build/bench/bench_speak
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/radiobox.h>
#include <wx/timer.h>

#include "audio/sound.h"
#include "gui/main_frame.h"
#include "gui/speak_dialog.h"
#include "lang/builtin_table.h"
#include "lang/language.h"
#include "edit/sample_history.h"
#include "speech/speak_samples.h"
#include "voice/revert_sample.h"
#include "support/voice_folder.h"
#include "support/voice_sets.h"

#include "window_bench.h"

using window_bench::NoDialogs;
using window_bench::end_wx;
using window_bench::pump;
using window_bench::start_wx;

namespace {

constexpr int kIterations = 3;

// The longest time between two events the program handled while it was on.
class EventGaps : public wxEventFilter {
public:
    int FilterEvent(wxEvent&) override {
        const auto now = std::chrono::steady_clock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - m_last).count();
        if (m_on && gap > m_longest) {
            m_longest = gap;
            m_at = std::chrono::duration<double, std::milli>(m_last - m_start).count();
        }
        m_last = now;
        return Event_Skip;
    }
    void Start() {
        m_on = true;
        m_start = m_last = std::chrono::steady_clock::now();
    }
    void Stop() { m_on = false; }
    double Longest() const { return m_longest; }
    // When the longest gap began, from the start of its round.
    double LongestAt() const { return m_at; }

private:
    bool m_on = false;
    std::chrono::steady_clock::time_point m_start, m_last;
    double m_longest = 0, m_at = 0;
};

struct Fixture {
    Tembrix* frame = nullptr;
    SpeakDialog* dialog = nullptr;
    std::string base;
    const language_list_t* catalogue = nullptr;
};
Fixture* g_fixture = nullptr;

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Speak with "All" chosen: from the click until every sample is written and shown as
// changed; Undo (not timed) puts the voice back for the next round.
void BM_WindowSpeaksAllSamples(benchmark::State& state) {
    SpeakDialog* dialog = g_fixture->dialog;
    static_cast<wxRadioBox*>(dialog->FindWindow(SpeakDialog::ID_WHICH))->SetSelection(SpeakDialog::kAll);
    EventGaps gaps;
    wxEvtHandler::AddFilter(&gaps);
    // A timer every 10 ms, as a busy window has events waiting all the time: the longest
    // gap is then how long the window keeps its events waiting, not a quiet stretch.
    wxTimer heartbeat;
    heartbeat.Bind(wxEVT_TIMER, [](wxTimerEvent&) {});
    heartbeat.Start(10);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        gaps.Start();
        dialog->Speak();
        gaps.Stop();
        state.SetIterationTime(seconds_since(t0));
        if (dialog->GetStatus() != "110 samples spoken.") state.SkipWithError(dialog->GetStatus().utf8_str());
        g_fixture->frame->ProcessCommand(ID_UNDO);
        pump();
    }
    heartbeat.Stop();
    wxEvtHandler::RemoveFilter(&gaps);
    state.counters["longest_event_gap_ms"] = gaps.Longest();
    state.counters["gap_began_at_ms"] = gaps.LongestAt();
}
BENCHMARK(BM_WindowSpeaksAllSamples)->UseManualTime()->Iterations(kIterations)->Unit(benchmark::kMillisecond);

// The floor of the window: the core's batch alone (speech, conversion, safe writes).
void BM_CoreSpeaksAllSamples(benchmark::State& state) {
    const VoiceSet set = voice_sets::at(g_fixture->base, g_fixture->catalogue);
    const std::vector<long> all = samples_to_speak(set, SpeakWhich::All, {});
    for (auto _ : state) {
        std::vector<ReplaceReport> written;
        if (!speak_samples(set, default_engine("de"), all, written)) state.SkipWithError("speaking failed");
    }
}
BENCHMARK(BM_CoreSpeaksAllSamples)->Iterations(kIterations)->Unit(benchmark::kMillisecond);

// What Speak does on the window's thread before and after the samples are spoken,
// when the window handles no event: the Undo step's copy of the 110 files, and the
// comparison with the voice file that marks the changed samples. While the samples
// are spoken the window handles its events at least every 50 ms (the progress loop).
void BM_UndoCopyOfAllSamples(benchmark::State& state) {
    const VoiceSet set = voice_sets::at(g_fixture->base, g_fixture->catalogue);
    const std::vector<long> all = samples_to_speak(set, SpeakWhich::All, {});
    for (auto _ : state) {
        SampleHistory history;
        if (!history.Record(set, all, "copy", [] { return Result(); }))
            state.SkipWithError("the copy failed");
    }
}
BENCHMARK(BM_UndoCopyOfAllSamples)->Unit(benchmark::kMillisecond);

void BM_CompareWithVoiceFile(benchmark::State& state) {
    const VoiceSet set = voice_sets::at(g_fixture->base, g_fixture->catalogue);
    for (auto _ : state) benchmark::DoNotOptimize(changed_samples(set));
}
BENCHMARK(BM_CompareWithVoiceFile)->Unit(benchmark::kMillisecond);

// eSpeak NG alone, one of the longer texts of the table.
void BM_EspeakOneText(benchmark::State& state) {
    for (auto _ : state) {
        AudioFrames out;
        if (!espeak_speak("in Kreisverkehr einfahren", {"de"}, out)) state.SkipWithError("eSpeak NG failed");
    }
}
BENCHMARK(BM_EspeakOneText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!start_wx(argc, argv)) return 2;
    {
        fixtures::TempDir dir;
        // A German voice (110 samples) of word-length tones, as an import leaves it.
        const std::string base =
            voice_folder::make(dir, voice_folder::tone_voice(110, wav::Format::Pcm16, 22050, 0.6, 0.3), "German");
        window_bench::Window window(dir / "state");
        if (!window.Load(base)) return 1;
        window.frame->ProcessCommand(ID_SPEAK_SAMPLES);
        Fixture f;
        f.frame = window.frame;
        f.base = base;
        f.catalogue = &window.catalogue;
        f.dialog = window.frame->GetSpeakDialog();
        pump();
        g_fixture = &f;
        benchmark::RunSpecifiedBenchmarks();
    }
    Sound::Shutdown();
    end_wx();
    return 0;
}
