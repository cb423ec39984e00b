#include "gui/command_failure.h"

#include <new>
#include <wx/frame.h>
#include <wx/translation.h>

const char kOutOfMemoryStatus[] = wxTRANSLATE("Out of memory: the command was stopped");

bool report_command_failure(wxWindow* top) {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        // The status line asks for no new window, which a dialog would need memory for.
        if (auto* frame = dynamic_cast<wxFrame*>(top); frame && frame->GetStatusBar())
            frame->SetStatusText(wxGetTranslation(kOutOfMemoryStatus), 0);
        return true;
    }
}
