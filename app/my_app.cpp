// The application: the command line, start-up and shut-down of the editor.
#include <cstdio>
#include <memory>
#include <wx/app.h>
#include <wx/fileconf.h>

#include "app/command_line.h"
#include "audio/sound.h"
#include "lang/language.h"
#include "gui/command_failure.h"
#include "gui/dialog_service.h"
#include "gui/main_frame.h"
#include "gui/startup.h"
#include "i18n/translations.h"
#include "io/file_names.h"

namespace {
// The file named on the command line, read before the toolkit starts.
wxString g_fileToOpen;
}

class MyApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
    // Out of memory in a command is reported and the window goes on.
    bool OnExceptionInMainLoop() override { return report_command_failure(GetTopWindow()); }

private:
    WxDialogService m_dialogs;
    // The global configuration, kept for the whole run.
    std::unique_ptr<wxFileConfig> m_config;
};

wxIMPLEMENT_APP_NO_MAIN(MyApp);

// --help, --version and usage errors are answered before the toolkit opens the
// display, so that they work in a terminal without one.
int main(int argc, char** argv) {
    // Before the arguments are read, so that the usage speaks the user's language too.
    // The catalogs are looked for where the application's traits say, which needs an
    // application: a console one stands in until the toolkit starts the editor's own.
    {
        wxAppConsole reader;
        wxApp::SetInstance(&reader);
        use_user_language({beside_program("../share/locale")});
        wxApp::SetInstance(nullptr);
    }
    const CommandLine command = parse_command_line(argc, argv);
    switch (command.action) {
        case CommandLine::Help:
        case CommandLine::Version:
            std::fputs(command.text.utf8_str(), stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        case CommandLine::Error:
            std::fputs(command.text.utf8_str(), stderr);
            return 2;
        case CommandLine::Run:
            break;
    }
    g_fileToOpen = command.file;
    return wxEntry(argc, argv);
}

bool MyApp::OnInit() {
    // The command line was read in main(), so wxApp::OnInit's parsing is skipped.
    SetAppName("Tembrix");
    // After the toolkit's own set-up, which chose a conversion of its own.
    use_file_system_names();
    Tembrix* frame = start_up(g_languages, m_dialogs, m_config, g_fileToOpen);
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}

int MyApp::OnExit() {
    Sound::Stop();
    Sound::Shutdown();
    // config.ini is written by the editor context's configuration store alone, which
    // went with the window; the configuration must not write a file of its own either.
    if (m_config) m_config->DisableAutoSave();
    m_config.reset();
    return wxApp::OnExit();
}
