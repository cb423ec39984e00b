// One wx initialisation for the whole gtest binary.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include "audio/sound.h"
#include "support/fixtures.h"

namespace {

class TestApp : public wxApp {
public:
    // Do not call wxApp::OnInit(): it parses argv and would reject gtest flags.
    bool OnInit() override {
        SetAppName("Tembrix");
        return true;
    }
    // Let exceptions thrown in event handlers reach the test (gtest reports them).
    bool OnExceptionInMainLoop() override { throw; }
    void OnUnhandledException() override { throw; }
};

// wxASSERT / wxFAIL / wxCHECK in app or wx code -> a gtest failure at that line,
// instead of the GTK assert dialog / stderr message that would be missed.
void GTestAssertHandler(const wxString& file, int line, const wxString& func, const wxString& cond,
                        const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wx assert in " << func.utf8_str() << "(): " << cond.utf8_str() << " " << msg.utf8_str();
}

// The default GUI log target (wxLogGui) turns wxLogError/wxLogWarning into a
// message box at the next idle time, which would block a test. Send everything
// to stderr instead; errors also fail the running test.
class GTestLog : public wxLog {
protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& msg) override {
        if (level <= wxLOG_Error && testing::UnitTest::GetInstance()->current_test_info())
            ADD_FAILURE() << "wxLogError: " << msg.utf8_str();
        else if (level <= wxLOG_Message)
            std::fprintf(stderr, "wxLog: %s\n", static_cast<const char*>(msg.utf8_str()));
    }
};

// Last line of defence: any modal dialog that no test expected (not answered
// by a wxTEST_DIALOG hook registered later, which is asked first) fails the
// test and is cancelled instead of blocking the run forever.
class FailOnModal : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dlg) override {
        ADD_FAILURE() << "unexpected modal dialog \"" << dlg->GetTitle().utf8_str() << "\" ("
                      << dlg->GetClassInfo()->GetClassName() << ")";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // `--gtest_list_tests` must work without a display.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    // Nothing of the real home folder is read or written; sound goes to a file.
    fixtures::TempDir home;
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", (home / "audio.raw").c_str(), 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "disk", 1);

    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wxEntryStart failed: is DISPLAY set (run under with-xvfb.sh)?\n");
        return 2;
    }
    if (!wxTheApp->CallOnInit()) return 2;
    wxSetAssertHandler(GTestAssertHandler);
    delete wxLog::SetActiveTarget(new GTestLog);
    FailOnModal failOnModal;
    failOnModal.Register();

    const int rc = RUN_ALL_TESTS();

    failOnModal.Unregister();
    Sound::Stop();
    Sound::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
