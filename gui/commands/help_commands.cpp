// The Help menu: About.
#include <wx/translation.h>

#include "gui/command_registry.h"
#include "gui/commands/commands.h"
#include "gui/dialog_service.h"
#include "gui/editor_context.h"
#include "gui/editor_window.h"
#include "gui/ids.h"
#include "version.h"

namespace {
// The English text is translated before formatting, so a translation must keep the %s that
// receives the version.
wxString about_text() {
    return wxString::Format(_("Tembrix\nVersion %s. Not made by Garmin: Garmin is a trademark of its owner, used "
                              "here only to name the files."),
                            tembrix_version());
}
}  // namespace

void register_help_commands(CommandRegistry& registry) {
    // About has no `enabled` test, so it is always enabled, and it has no accelerator.
    registry.Add(Command(ID_ABOUT, "help.about", wxTRANSLATE("&About..."))
                     .InMenu(MenuPlace::Help, 10)
                     .Runs([](CommandContext& c) {
                         // The message box goes through the dialog service, with the window as its
                         // parent.
                         c.editor.Dialogs().Message(c.window.Window(), about_text(), _("About Tembrix"),
                                                    wxOK | wxICON_INFORMATION);
                     }));
}
