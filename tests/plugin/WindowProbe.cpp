// Waits for a top-level window of the X display with the given name to be shown and reports its place
// and how long it took: "window_probe NAME TIMEOUT_MS" prints "window W H X Y MS" (MS counted from the
// probe's start) and exits 0, or prints "no window" and exits 1 after TIMEOUT_MS.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace
{
struct Found
{
    bool shown = false;
    int x = 0, y = 0, width = 0, height = 0;
};

Found findShownWindow (Display* display, const char* name)
{
    Found found;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return found;

    for (unsigned i = 0; i < count && ! found.shown; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        // Read raw: the name may be typed UTF8_STRING, which XFetchName does not return.
        XTextProperty windowName {};
        if (XGetWMName (display, children[i], &windowName) != 0 && windowName.value != nullptr)
        {
            if (windowName.nitems == std::strlen (name)
                && std::memcmp (windowName.value, name, windowName.nitems) == 0)
                found = { true, attributes.x, attributes.y, attributes.width, attributes.height };
            XFree (windowName.value);
        }
    }
    if (children != nullptr)
        XFree (children);
    return found;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const auto start = std::chrono::steady_clock::now();
    long timeoutMs = 0;
    std::from_chars (argv[2], argv[2] + std::strlen (argv[2]), timeoutMs);
    // A window may go between listing it and asking for its attributes: that call then fails, quietly.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

    for (;;)
    {
        const long elapsed = (long) std::chrono::duration_cast<std::chrono::milliseconds> (
                                 std::chrono::steady_clock::now() - start).count();
        if (Display* display = XOpenDisplay (nullptr))
        {
            const auto found = findShownWindow (display, argv[1]);
            XCloseDisplay (display);
            if (found.shown)
            {
                std::printf ("window %d %d %d %d %ld\n", found.width, found.height, found.x, found.y, elapsed);
                return 0;
            }
        }
        if (elapsed > timeoutMs)
        {
            std::printf ("no window\n");
            return 1;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}
