// Files dropped on a Play button (that sample) or anywhere on the main window.
#pragma once
#include <array>
#include <functional>
#include <wx/button.h>
#include <wx/dnd.h>

#include "gui/ids.h"

// What the window does with files dropped on sample `target`'s Play button (0: on the window).
using DropHandler = std::function<void(const wxArrayString& paths, long target)>;

class SampleDropTarget : public wxFileDropTarget {
public:
    // `sample` is the button's sample number; 0 for the window. The drop reaches
    // `handler` through `owner`'s event queue, once the drag has ended.
    SampleDropTarget(wxEvtHandler& owner, DropHandler handler, long sample)
        : m_owner(owner), m_handler(std::move(handler)), m_sample(sample) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) override;

private:
    wxEvtHandler& m_owner;
    DropHandler m_handler;
    long m_sample;
};

// The Play page's one drop target: a drop on an enabled button is for its sample,
// anywhere else on the page for the window. (One target instead of one a button:
// each costs the toolkit a registration when the window is built.)
class PlayPageDropTarget : public wxFileDropTarget {
public:
    PlayPageDropTarget(wxEvtHandler& owner, DropHandler handler, const std::array<wxButton*, kSampleButtons>& buttons)
        : m_owner(owner), m_handler(std::move(handler)), m_buttons(buttons) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) override;
    // The sample number of the enabled button at `at` (the page's coordinates), else 0.
    static long SampleAt(const std::array<wxButton*, kSampleButtons>& buttons, const wxPoint& at);

private:
    wxEvtHandler& m_owner;
    DropHandler m_handler;
    const std::array<wxButton*, kSampleButtons>& m_buttons;
};
