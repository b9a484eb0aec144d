#pragma once

/** Hands the window system's events that already wait in the process's queue to JUCE. JUCE's event
    loop reads the X server's events when its connection has new data; an event that a synchronising
    call (closing a menu or a dialog window waits for the server) has already read into the queue waits
    there until some other event arrives. An idle editor sends nothing, so an area uncovered by a closed
    menu or dialog stayed unpainted until the mouse moved. Called on each display frame (message thread);
    cheap when the queue is empty (no round trip to the server); the events are handed over from a
    posted message. Does nothing without an X display. */
void dispatchQueuedWindowEvents();
