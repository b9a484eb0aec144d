#pragma once

/** On a bare virtual display no window manager has created the atoms that JUCE 7.0.5 only looks up
    (WM_PROTOCOLS and the like); JUCE then writes a window property with atom 0 and Xlib ends the
    program. Creates them, as a window manager would, on a connection kept open for the process (so
    the server keeps them). Does nothing without a display. Call before JUCE opens its windows. */
void createWindowManagerAtoms();
