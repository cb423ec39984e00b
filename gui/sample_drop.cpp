// Drag and drop: the drop targets, which hand a drop on to the window.
#include "gui/sample_drop.h"

namespace {

bool drop_later(wxEvtHandler& owner, const DropHandler& handler, const wxArrayString& paths, long sample) {
    // Handled after the drag has ended: a message box inside the drop would hold
    // the drag source's pointer grab.
    const wxArrayString dropped = paths;
    owner.CallAfter([handler, dropped, sample] { handler(dropped, sample); });
    return true;
}

}  // namespace

bool SampleDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths) {
    return drop_later(m_owner, m_handler, paths, m_sample);
}

long PlayPageDropTarget::SampleAt(const std::array<wxButton*, kSampleButtons>& buttons, const wxPoint& at) {
    for (size_t k = 0; k < buttons.size(); ++k)
        if (buttons[k] && buttons[k]->IsEnabled() && buttons[k]->GetRect().Contains(at)) return long(k + 1);
    return 0;
}

bool PlayPageDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) {
    return drop_later(m_owner, m_handler, paths, SampleAt(m_buttons, wxPoint(x, y)));
}
