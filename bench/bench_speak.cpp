// Speaking every sample of a 110-sample voice (the German table) with eSpeak NG:
// through the window's Speak (progress dialog, one Undo step, the changed marks),
// with the longest time the window went without handling an event; and its floors,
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

#include "audio/sound.h"
#include "gui/dialog_service.h"
#include "gui/main_frame.h"
#include "gui/speak_dialog.h"
#include "lang/builtin_table.h"
#include "lang/language.h"
#include "speech/speak_samples.h"
#include "support/voice_folder.h"
#include "support/voice_sets.h"

namespace {

constexpr int kIterations = 3;

class NoDialogs : public DialogService {
public:
    wxString PickOpenFile(wxWindow*, const wxString&, const wxString&, const wxString&) override { return {}; }
    wxString PickSaveFile(wxWindow*, const wxString&, const wxString&, const wxString&, const wxString&) override {
        return {};
    }
    int ChooseIndex(wxWindow*, const wxString&, const wxString&, const wxArrayString&, int,
                    const ChoicePlacement&) override {
        return -1;
    }
    int Message(wxWindow*, const wxString&, const wxString&, long) override { return 0; }
};

// The longest time between two events the program handled while it was on.
class EventGaps : public wxEventFilter {
public:
    int FilterEvent(wxEvent&) override {
        const auto now = std::chrono::steady_clock::now();
        if (m_on) m_longest = std::max(m_longest, std::chrono::duration<double, std::milli>(now - m_last).count());
        m_last = now;
        return Event_Skip;
    }
    void Start() {
        m_on = true;
        m_last = std::chrono::steady_clock::now();
    }
    void Stop() { m_on = false; }
    double Longest() const { return m_longest; }

private:
    bool m_on = false;
    std::chrono::steady_clock::time_point m_last;
    double m_longest = 0;
};

struct Fixture {
    Tembrix* frame = nullptr;
    SpeakDialog* dialog = nullptr;
    std::string base;
    const language_list_t* catalogue = nullptr;
};
Fixture* g_fixture = nullptr;

void pump() {
    wxYield();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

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
    wxEvtHandler::RemoveFilter(&gaps);
    state.counters["longest_event_gap_ms"] = gaps.Longest();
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

// eSpeak NG alone, one of the longer texts of the table.
void BM_EspeakOneText(benchmark::State& state) {
    for (auto _ : state) {
        AudioFrames out;
        if (!espeak_speak("in Kreisverkehr einfahren", {"de"}, out)) state.SkipWithError("eSpeak NG failed");
    }
}
BENCHMARK(BM_EspeakOneText)->Unit(benchmark::kMillisecond);

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "needs a display: run under tests/gui/with-xvfb.sh\n");
        return 2;
    }
    {
        fixtures::TempDir dir;
        // A German voice (110 samples) of word-length tones, as an import leaves it.
        const std::string base =
            voice_folder::make(dir, voice_folder::tone_voice(110, wav::Format::Pcm16, 22050, 0.6, 0.3), "German");
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);  // the window's recent files, not the user's

        language_list_t catalogue;
        load_builtin_languages(catalogue);
        NoDialogs dialogs;
        wxMemoryInputStream empty("", 0);
        wxFileConfig config(empty, wxConvISO8859_1);
        auto* frame = new Tembrix(catalogue, &config, "", dialogs);
        frame->Show();
        pump();
        if (!frame->LoadSampleSet(base)) {
            std::fprintf(stderr, "the benchmark's voice was not identified\n");
            return 1;
        }
        frame->ProcessCommand(ID_SPEAK_SAMPLES);
        Fixture f;
        f.frame = frame;
        f.base = base;
        f.catalogue = &catalogue;
        f.dialog = frame->GetSpeakDialog();
        pump();
        g_fixture = &f;
        benchmark::RunSpecifiedBenchmarks();
        frame->Destroy();
        pump();
        Sound::Shutdown();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
