// Sends pointer clicks and key presses to the X display, as a user would:
//   x_input click X Y    moves the pointer to the screen position and clicks the left button
//   x_input key NAME     presses and releases a key (an X key name such as "Return" or "Escape")
//   x_input down X Y     moves the pointer there and presses the left button (held until "up")
//   x_input up           releases the left button
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <charconv>
#include <cstring>

namespace
{
int toInt (const char* text)
{
    int value = 0;
    std::from_chars (text, text + std::strlen (text), value);
    return value;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
        return 2;
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return 1;

    int result = 0;
    if (std::strcmp (argv[1], "click") == 0 && argc == 4)
    {
        XTestFakeMotionEvent (display, -1, toInt (argv[2]), toInt (argv[3]), CurrentTime);
        XSync (display, False);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
    }
    else if (std::strcmp (argv[1], "down") == 0 && argc == 4)
    {
        XTestFakeMotionEvent (display, -1, toInt (argv[2]), toInt (argv[3]), CurrentTime);
        XSync (display, False);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
    }
    else if (std::strcmp (argv[1], "up") == 0)
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
    else if (std::strcmp (argv[1], "key") == 0 && argc == 3)
    {
        const KeyCode code = XKeysymToKeycode (display, XStringToKeysym (argv[2]));
        if (code == 0)
            result = 1;
        else
        {
            XTestFakeKeyEvent (display, code, True, CurrentTime);
            XTestFakeKeyEvent (display, code, False, CurrentTime);
        }
    }
    else
        result = 2;

    XSync (display, False);
    XCloseDisplay (display);
    return result;
}
