/*
 * Builds the main window on the loaded configuration; a configuration error is logged, not fatal.
 */
#include "ui/startup.h"

#include <wx/fileconf.h>
#include <wx/log.h>

#include "app/configuration.h"
#include "ui/main_frame.h"

Tembrix* start_up(language_list_t& catalogue, DialogService& dialogs, std::unique_ptr<wxFileConfig>& config) {
    Startup startup = start_configuration(catalogue);
    if (!startup.error.empty()) wxLogError("%s", startup.error);
    // The caller keeps ownership; the window receives only a raw pointer.
    config = std::move(startup.config);
    return new Tembrix(catalogue, config.get(), startup.configPath, dialogs);
}
