/*
 * Interns a fixed list of X11 atoms on one lasting connection, or returns early when no display
 * can be opened.
 */
#include "tests/host/WindowManagerAtoms.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <initializer_list>

void createWindowManagerAtoms()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return;

    static Display* const display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return;

    // Passing False as only_if_exists makes the server create a missing atom; one that exists is
    // just looked up.
    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                              "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                              "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                              "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE", "_MOTIF_WM_HINTS" })
        XInternAtom (display, name, False);

    XSync (display, False);
}
