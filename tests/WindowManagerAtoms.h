#pragma once

// The window manager's atoms for tests that open windows on a bare virtual display.
#include <dlfcn.h>
#include <initializer_list>

namespace guitest
{

/** On a bare virtual display no window manager has created the atoms that JUCE 7.0.5 only looks up
    (WM_PROTOCOLS and the like); JUCE would then write a window property with atom 0 and Xlib would
    end the program. Creates them once, as a window manager would, on a connection kept open for the
    process; call it before JUCE opens the display. Xlib is opened at run time, as JUCE itself does,
    so the tests need no link to it. Does nothing without a display. */
inline void createWindowManagerAtoms()
{
    // The connection stays open for the process; held here so that a leak checker sees it as reachable.
    static void* display = nullptr;
    static const bool created = []
    {
        void* xlib = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
        if (xlib == nullptr)
            return false;
        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        using Sync = int (*) (void*, int);
        auto openDisplay = (OpenDisplay) ::dlsym (xlib, "XOpenDisplay");
        auto internAtom = (InternAtom) ::dlsym (xlib, "XInternAtom");
        auto sync = (Sync) ::dlsym (xlib, "XSync");
        if (openDisplay == nullptr || internAtom == nullptr || sync == nullptr)
            return false;
        display = openDisplay (nullptr); // kept open: the server keeps the atoms while it lives
        if (display == nullptr)
            return false;
        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                                  "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE", "_MOTIF_WM_HINTS" })
            internAtom (display, name, 0);
        sync (display, 0);
        return true;
    }();
    (void) created;
}

} // namespace guitest
