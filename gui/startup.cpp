/*
 * Turns the result of the configuration steps into the main window: it logs any start-up error,
 * withholds the save path when config.ini could not be read, hands the configuration to the
 * caller's pointer and builds the frame around a new editor context that uses it. The shorter form
 * runs start_configuration first and passes its result on.
 */
#include "gui/startup.h"

#include <wx/fileconf.h>
#include <wx/log.h>

#include "config/configuration.h"
#include "gui/commands/commands.h"
#include "gui/editor_context.h"
#include "gui/main_frame.h"

Tembrix* start_up(language_list_t& catalogue, DialogService& dialogs, std::unique_ptr<wxFileConfig>& config,
                  const wxString& file) {
    return start_up(start_configuration(catalogue), catalogue, dialogs, config, file);
}

Tembrix* start_up(Startup startup, language_list_t& catalogue, DialogService& dialogs,
                  std::unique_ptr<wxFileConfig>& config, const wxString& file) {
    if (!startup.error.empty()) wxLogError("%s", startup.error);
    wxString savePath = startup.configPath;
    if (startup.configUnreadable) {
        // The configuration does not hold what config.ini holds: saving it there
        // would replace the user's languages and sentences.
        if (startup.configError.ok())
            wxLogError(_("Unable to read \"%s\": it is left as it is, and nothing is saved into it this time"),
                       startup.configPath);
        else
            wxLogError(_("Unable to read \"%s\": it is left as it is, and nothing is saved into it this time (%s)"),
                       startup.configPath, reason_of(startup.configError));
        // The context gets an empty path in place of config.ini's, which is what the message above
        // promises.
        savePath.clear();
    }
    // The context gets only config.get(), so the caller's unique_ptr is what keeps the
    // configuration alive for the run.
    config = std::move(startup.config);
    auto* frame = new Tembrix(std::make_unique<EditorContext>(catalogue, config.get(), savePath, dialogs));
    // CallAfter waits for the event loop, so the frame is returned and shown before the file
    // opens; the lambda holds its own copy of the path.
    if (!file.empty()) frame->CallAfter([frame, file] { open_file(frame->Context(), *frame, file); });
    return frame;
}
