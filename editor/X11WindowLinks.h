#pragma once

// The editor's two direct links to JUCE's X11 window system, for what JUCE 7.0.5 leaves undone on a
// display without a window manager or with an idle window. Both do nothing without an X display.
// Message thread only.

/** Hands the window system's events that already wait in the process's queue to JUCE. JUCE's event
    loop reads the X server's events when its connection has new data; an event that a synchronising
    request (closing a menu or a dialog window waits for the server, asking where the pointer is) has
    already read into the queue waits there until some other event arrives. An idle editor sends
    nothing, so an area uncovered by a closed menu or dialog stayed unpainted until the mouse moved.
    Called on each display frame; cheap when the queue is empty (no round trip to the server); the
    events are handed over from a posted message. */
void dispatchQueuedWindowEvents();

/** True when no window has the keyboard focus (it is on the screen's root, as X leaves it when the
    focused window closes and no window manager gives it to another). One round trip to the server. */
bool keyboardFocusIsNowhere();
