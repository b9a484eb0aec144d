// JUCE's X11 declarations are only visible with the X headers, so this file is compiled on its own and
// includes only the modules it uses (the X headers' macros clash with other modules' names).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "editor/X11WindowLinks.h"

void dispatchQueuedWindowEvents()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;
    auto* display = windowSystem->getDisplay();
    auto* x = juce::X11Symbols::getInstance();

    int queued = 0, connection = -1;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        queued = x->xEventsQueued (display, QueuedAlready);
        connection = x->xConnectionNumber (display);
    }
    // JUCE's own reader for the connection takes every queued event in order, as if new data had come;
    // from the message loop, not from inside the frame's callback, as an event may close the window.
    static bool posted = false;
    if (queued > 0 && ! posted)
    {
        posted = true;
        juce::MessageManager::callAsync ([connection]
        {
            posted = false;
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
        });
    }
   #endif
}

bool keyboardFocusIsNowhere()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return false;
    auto* display = windowSystem->getDisplay();
    auto* x = juce::X11Symbols::getInstance();

    ::Window focused = 0;
    int revert = 0;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    x->xGetInputFocus (display, &focused, &revert);
    return focused == None || focused == PointerRoot || focused == x->xDefaultRootWindow (display);
   #else
    return false;
   #endif
}
