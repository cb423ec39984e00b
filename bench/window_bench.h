// What the window's benchmarks share: a dialog seam that answers nothing (or a set
// path for Open), the event pump, and wx started and ended around the benchmarks.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/mstream.h>

#include "gui/dialog_service.h"
#include "gui/main_frame.h"
#include "lang/builtin_table.h"
#include "lang/language.h"

namespace window_bench {

class NoDialogs : public DialogService {
public:
    wxString openPath;  // what the Open dialog answers
    wxString PickOpenFile(wxWindow*, const wxString&, const wxString&, const wxString&) override { return openPath; }
    wxString PickSaveFile(wxWindow*, const wxString&, const wxString&, const wxString&, const wxString&) override {
        return {};
    }
    int ChooseIndex(wxWindow*, const wxString&, const wxString&, const wxArrayString&, int,
                    const ChoicePlacement&) override {
        return -1;
    }
    int Message(wxWindow*, const wxString&, const wxString&, long) override { return 0; }
};

// Handles everything the window has queued.
inline void pump() {
    wxYield();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Starts wx on the display; false (said on stderr) without one.
inline bool start_wx(int& argc, char** argv) {
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "needs a display: run under tests/gui/with-xvfb.sh\n");
        return false;
    }
    return true;
}

inline void end_wx() {
    wxTheApp->OnExit();
    wxEntryCleanup();
}

// The main window as the program shows it: the built-in catalogue, no config.ini,
// the recent files in `stateDir` (not the user's), sound to nowhere.
struct Window {
    language_list_t catalogue;
    NoDialogs dialogs;
    wxMemoryInputStream empty{"", 0};
    wxFileConfig config{empty, wxConvISO8859_1};
    Tembrix* frame = nullptr;

    explicit Window(const std::string& stateDir) {
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("XDG_STATE_HOME", stateDir.c_str(), 1);
        load_builtin_languages(catalogue);
        frame = new Tembrix(std::make_unique<EditorContext>(catalogue, &config, "", dialogs));
        frame->Show();
        pump();
    }
    // Shows the set of `base`; false (said on stderr) when its voice is not identified.
    bool Load(const std::string& base) {
        if (frame->LoadSampleSet(base)) return true;
        std::fprintf(stderr, "the benchmark's voice was not identified\n");
        return false;
    }
    ~Window() {
        frame->Destroy();
        pump();
    }
};

}  // namespace window_bench
