#include "gui/level_meter.h"

#include <algorithm>
#include <cmath>
#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace {
// The scale: speech sits between -30 and -6 dBFS; below -60 is the room.
constexpr double kFloorDb = -60.0;
// The peak line's fall per update (every ~30 ms): about 20 dB a second.
constexpr float kPeakFall = 0.93f;
const wxSize kMeterSize(300, 18);
constexpr int kClipWidth = 36;

// Position of a magnitude on a bar `width` pixels wide.
int x_of(float magnitude, int width) {
    if (magnitude <= 0) return 0;
    const double db = 20 * std::log10(double(magnitude));
    return int(std::clamp((db - kFloorDb) / -kFloorDb, 0.0, 1.0) * width);
}
}  // namespace

wxBEGIN_EVENT_TABLE(LevelMeter, wxWindow)
    EVT_PAINT(LevelMeter::OnPaint)
wxEND_EVENT_TABLE()

LevelMeter::LevelMeter(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(FromDIP(kMeterSize));
}

void LevelMeter::SetLevels(float peak, float rms, bool clipped) {
    m_peak = std::max(peak, m_peak * kPeakFall);
    m_rms = rms;
    m_clip = m_clip || clipped;
    Refresh(false);
}

void LevelMeter::Idle(bool clipped) {
    m_peak = m_rms = 0;
    m_clip = m_clip || clipped;
    Refresh(false);
}

void LevelMeter::Reset() {
    m_peak = m_rms = 0;
    m_clip = false;
    Refresh(false);
}

void LevelMeter::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const int clipWidth = FromDIP(kClipWidth);
    const int barWidth = std::max(0, size.x - clipWidth - 2);
    dc.SetBackground(wxBrush(wxColour(40, 40, 40)));
    dc.Clear();

    // The bar turns amber near the top, where a take is loud enough.
    const int rms = x_of(m_rms, barWidth);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_rms > 0.5f ? wxColour(230, 170, 30) : wxColour(60, 190, 80)));
    dc.DrawRectangle(0, 2, rms, size.y - 4);
    const int peak = x_of(m_peak, barWidth);
    if (peak > 0) {
        dc.SetPen(wxPen(wxColour(240, 240, 240), 2));
        dc.DrawLine(peak, 1, peak, size.y - 1);
    }

    const wxRect clip(size.x - clipWidth, 0, clipWidth, size.y);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_clip ? wxColour(220, 30, 30) : wxColour(70, 30, 30)));
    dc.DrawRectangle(clip);
    dc.SetFont(GetFont().Smaller());
    dc.SetTextForeground(m_clip ? *wxWHITE : wxColour(140, 110, 110));
    // TRANSLATORS: the level meter's light for a take too loud; a short word, about four letters
    dc.DrawLabel(_("CLIP"), clip, wxALIGN_CENTER);
}
