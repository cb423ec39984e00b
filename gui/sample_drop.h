// Files dropped on a Play button (that sample) or anywhere on the main window.
#pragma once
#include <wx/dnd.h>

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
