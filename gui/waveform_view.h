// A take's waveform, with the parts that trimming will drop shaded.
#pragma once
#include <vector>
#include <wx/window.h>

class WaveformView : public wxWindow {
public:
    WaveformView(wxWindow* parent, wxWindowID id);

    // Shows `samples` (mono); frames outside [keptFirst, keptEnd) are shaded.
    void SetTake(const std::vector<float>& samples, size_t keptFirst, size_t keptEnd);
    void Clear();

    bool HasTake() const { return m_frames > 0; }
    // The shaded fractions of the width before and after the kept part.
    double ShadedBefore() const { return m_frames ? double(m_keptFirst) / double(m_frames) : 0; }
    double ShadedAfter() const { return m_frames ? double(m_frames - m_keptEnd) / double(m_frames) : 0; }

private:
    void OnPaint(wxPaintEvent& event);

    // The take in buckets of equal length: the lowest and highest sample of each.
    std::vector<float> m_low, m_high;
    size_t m_frames = 0;
    size_t m_keptFirst = 0, m_keptEnd = 0;

    wxDECLARE_EVENT_TABLE();
};
