// The X side of the real-input helpers, apart so that Xlib's macros meet no other header.
#include "real_input_support.h"

#include <wx/utils.h>

#include <X11/Xlib.h>

void Settle() {
    Display* display = static_cast<Display*>(wxGetDisplayInfo().dpy);
    for (int i = 0; i < 3; ++i) {
        // Passing False keeps queued events rather than discarding them, so PumpEvents still
        // handles what the round trip brought back; with no display only the pumping happens.
        if (display) XSync(display, False);
        PumpEvents();
    }
}

int ViewableWindows() {
    Display* display = static_cast<Display*>(wxGetDisplayInfo().dpy);
    if (!display) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // Only direct children of the root are counted, which is where top-level windows and pop-ups
    // sit; a failed query counts as none.
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    int viewable = 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        // A window that has gone by the time its attributes are asked for fails the call and is
        // not counted.
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable) ++viewable;
    }
    if (children) XFree(children);
    return viewable;
}
