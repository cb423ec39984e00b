// Helpers for tests that send real mouse and keyboard input through the X server.
#pragma once
#include <chrono>
#include <functional>

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "wx_test_support.h"

// Lets the X server and GTK catch up with what was sent: a round trip makes the
// server handle every request and input event so far and send back what they
// caused, which is then handled; three rounds cover the requests those handlers
// make in turn (a window mapped, a grab taken). Waits for nothing but the server.
void Settle();

// Windows the X server shows right now, the program's pop-ups (menus, a choice's
// list) among them: one more than before means a pop-up has opened.
int ViewableWindows();

// Runs an event loop, as the program's own, until pred() holds or the timeout
// passes. Handlers that real input reaches then run from a loop rather than from
// inside wxYield(), so a dialog expectation that pumps events (ExpectFile) may
// yield in turn. Returns whether pred() held.
inline bool RunUntil(const std::function<bool()>& pred, int timeoutMs = 10000) {
    if (pred()) return true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    wxGUIEventLoop loop;
    bool held = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        held = pred();
        if (held || std::chrono::steady_clock::now() > end) loop.Exit();
    });
    timer.Start(10);
    loop.Run();
    timer.Stop();
    // The loop may also have been ended from outside (the last window going).
    return held || pred();
}

// Screen position of the middle of a row of a list (a quarter in, clear of the edge).
inline wxPoint RowCentre(wxListCtrl* list, long row) {
    list->EnsureVisible(row);
    Settle();
    wxRect rect;
    EXPECT_TRUE(list->GetItemRect(row, rect));
    return list->ClientToScreen(rect.GetPosition() + wxSize(rect.width / 4, rect.height / 2));
}

// Screen position of the middle of a window.
inline wxPoint Centre(wxWindow* window) {
    const wxRect r = window->GetScreenRect();
    return r.GetPosition() + wxSize(r.width / 2, r.height / 2);
}

// Screen position of the middle of a notebook page's tab, found by hit-testing the tab strip.
inline wxPoint TabPosition(wxNotebook* notebook, int page) {
    const wxSize size = notebook->GetClientSize();
    for (int y = 2; y < std::min(size.y, 80); y += 2) {
        int first = -1, last = -1;
        for (int x = 0; x < size.x; ++x)
            if (notebook->HitTest(wxPoint(x, y)) == page) {
                if (first < 0) first = x;
                last = x;
            }
        // A row through the middle of the tab, not its rounded edge.
        if (first >= 0 && last - first > 10) return notebook->ClientToScreen(wxPoint((first + last) / 2, y + 8));
    }
    ADD_FAILURE() << "no tab for page " << page;
    return {};
}

// A menu item of `frame` chosen by keyboard, by the underlined letters of menu and
// item: the item's key once the menu has opened. The keyboard goes where the pointer
// is, so it goes to the status line first. False when the menu did not open.
inline bool ChooseMenuItem(wxUIActionSimulator& sim, wxFrame* frame, char menu, char item) {
    sim.MouseMove(Centre(frame->GetStatusBar()));
    Settle();
    const int shown = ViewableWindows();
    sim.Char(menu, wxMOD_ALT);
    if (!RunUntil([&] { return ViewableWindows() > shown; })) return false;
    Settle();
    sim.Char(item);
    return true;
}
