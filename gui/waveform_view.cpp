/*
 * Draws a recorded take as a min/max waveform with its kept span highlighted. SetTake reduces the
 * samples once, to at most kBuckets pairs of lowest and highest values, and stores the kept span
 * clamped to the take. OnPaint then folds those buckets into one vertical line per pixel column.
 * It greys the background outside the kept span and draws the lines there in grey instead of blue.
 * Clear drops the take.
 */
#include "gui/waveform_view.h"

#include <algorithm>
#include <wx/dcbuffer.h>

namespace {
// Enough columns for any screen; a take of 60 s is summed once, at Stop.
constexpr size_t kBuckets = 4096;
const wxSize kViewSize(480, 110);
}  // namespace

wxBEGIN_EVENT_TABLE(WaveformView, wxWindow)
    EVT_PAINT(WaveformView::OnPaint)
wxEND_EVENT_TABLE()

WaveformView::WaveformView(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(FromDIP(kViewSize));
}

void WaveformView::SetTake(const std::vector<float>& samples, size_t keptFirst, size_t keptEnd) {
    m_frames = samples.size();
    // These keep keptFirst <= keptEnd <= frames; for example, first 900 and end 500 on 1000 frames
    // gives 500..500, an empty kept span.
    m_keptEnd = std::min(keptEnd, m_frames);
    m_keptFirst = std::min(keptFirst, m_keptEnd);
    // With fewer frames than buckets each bucket gets one frame, so no bucket is empty and
    // minmax_element always finds a value; no frames gives no buckets.
    const size_t buckets = std::min(kBuckets, m_frames);
    m_low.assign(buckets, 0.0f);
    m_high.assign(buckets, 0.0f);
    for (size_t b = 0; b < buckets; ++b) {
        // Integer division spreads the frames evenly: 10000 frames in 4096 buckets puts frames 0-1
        // in bucket 0, 2-3 in bucket 1 and 4-6 in bucket 2.
        const size_t from = b * m_frames / buckets, to = (b + 1) * m_frames / buckets;
        const auto [lo, hi] = std::minmax_element(samples.begin() + long(from), samples.begin() + long(to));
        m_low[b] = *lo;
        m_high[b] = *hi;
    }
    Refresh(false);
}

void WaveformView::Clear() {
    m_frames = m_keptFirst = m_keptEnd = 0;
    m_low.clear();
    m_high.clear();
    Refresh(false);
}

void WaveformView::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // The background is cleared first, so an empty view still paints white.
    if (!HasTake() || size.x <= 0) return;

    const int width = size.x, mid = size.y / 2;
    // The kept span in pixels: 1000 frames kept from 250 to 750 on a 400-pixel view gives kept
    // columns 100 to 299.
    const int keptFrom = int(double(m_keptFirst) / double(m_frames) * width);
    const int keptTo = int(double(m_keptEnd) / double(m_frames) * width);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(205, 205, 205)));
    dc.DrawRectangle(0, 0, keptFrom, size.y);
    dc.DrawRectangle(keptTo, 0, width - keptTo, size.y);

    const wxPen kept(wxColour(30, 90, 200)), dropped(wxColour(120, 120, 120));
    const size_t buckets = m_low.size();
    for (int x = 0; x < width; ++x) {
        const size_t b0 = size_t(x) * buckets / size_t(width);
        // b1 is at least b0+1, so each column takes at least one bucket, even when there are more
        // columns than buckets.
        const size_t b1 = std::max(b0 + 1, size_t(x + 1) * buckets / size_t(width));
        float lo = m_low[b0], hi = m_high[b0];
        for (size_t b = b0 + 1; b < b1 && b < buckets; ++b) {
            lo = std::min(lo, m_low[b]);
            hi = std::max(hi, m_high[b]);
        }
        dc.SetPen(x >= keptFrom && x < keptTo ? kept : dropped);
        // Values are clamped to -1..1 and scaled to half the height, with positive values above
        // mid; the +1 makes a flat stretch one pixel high.
        const int top = mid - int(std::clamp(hi, -1.0f, 1.0f) * float(mid));
        const int bottom = mid - int(std::clamp(lo, -1.0f, 1.0f) * float(mid));
        dc.DrawLine(x, top, x, bottom + 1);
    }
}
