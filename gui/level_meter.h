// The recording window's live level: RMS as a bar, the peak as a line over it, on
// a dBFS scale, and a clip mark that stays lit from a clip until the next take.
#pragma once
#include <wx/window.h>

class LevelMeter : public wxWindow {
public:
    LevelMeter(wxWindow* parent, wxWindowID id);

    // Levels as magnitudes (1.0 = full scale). The peak line falls back slowly, so a
    // short peak stays visible; a clip lights the mark until Reset().
    void SetLevels(float peak, float rms, bool clipped);
    void Reset();
    // No level to show (between takes); a lit clip mark stays lit.
    void Idle(bool clipped);

    float GetPeak() const { return m_peak; }
    float GetRms() const { return m_rms; }
    bool IsClipLit() const { return m_clip; }

private:
    void OnPaint(wxPaintEvent& event);

    float m_peak = 0;
    float m_rms = 0;
    bool m_clip = false;

    wxDECLARE_EVENT_TABLE();
};
