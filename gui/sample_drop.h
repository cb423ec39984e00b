// Files dropped on a Play button (that sample) or anywhere on the main window.
#pragma once
#include <array>
#include <wx/button.h>
#include <wx/dnd.h>

#include "gui/ids.h"

class Tembrix;

class SampleDropTarget : public wxFileDropTarget {
public:
    // `sample` is the button's sample number; 0 for the window.
    SampleDropTarget(Tembrix& frame, long sample) : m_frame(frame), m_sample(sample) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) override;

private:
    Tembrix& m_frame;
    long m_sample;
};

// The Play page's one drop target: a drop on an enabled button is for its sample,
// anywhere else on the page for the window. (One target instead of one a button:
// each costs the toolkit a registration when the window is built.)
class PlayPageDropTarget : public wxFileDropTarget {
public:
    PlayPageDropTarget(Tembrix& frame, const std::array<wxButton*, kSampleButtons>& buttons)
        : m_frame(frame), m_buttons(buttons) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) override;
    // The sample number of the enabled button at `at` (the page's coordinates), else 0.
    static long SampleAt(const std::array<wxButton*, kSampleButtons>& buttons, const wxPoint& at);

private:
    Tembrix& m_frame;
    const std::array<wxButton*, kSampleButtons>& m_buttons;
};
