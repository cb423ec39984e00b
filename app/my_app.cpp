// The application: start-up and shut-down of the editor.
#include <memory>
#include <wx/app.h>
#include <wx/fileconf.h>

#include "audio/sound.h"
#include "lang/language.h"
#include "gui/dialog_service.h"
#include "gui/main_frame.h"
#include "gui/startup.h"

class MyApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

private:
    WxDialogService m_dialogs;
    // The global configuration, kept for the whole run.
    std::unique_ptr<wxFileConfig> m_config;
};

wxIMPLEMENT_APP(MyApp);

bool MyApp::OnInit() {
    // The program takes no command-line arguments, so wxApp::OnInit's parsing is skipped.
    SetAppName("Tembrix");
    Tembrix* frame = start_up(g_languages, m_dialogs, m_config);
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}

int MyApp::OnExit() {
    Sound::Stop();
    Sound::Shutdown();
    // config.ini is written by the user-sentence list alone; the configuration
    // must not write a file of its own when it goes.
    if (m_config) m_config->DisableAutoSave();
    m_config.reset();
    return wxApp::OnExit();
}
