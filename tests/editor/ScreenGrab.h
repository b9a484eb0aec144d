#pragma once

// What the X server shows: an area of the screen read back from the display (not what a component
// would paint), for tests of what stays on the screen after windows over the editor close. Xlib is
// opened at run time, as tests/WindowManagerAtoms.h does, so the tests need no link to it.
#include <JuceHeader.h>

#include <dlfcn.h>

namespace guitest
{

/** The screen's pixels in `area` (screen coordinates) as an opaque image; a null image without a
    display. The X server is synchronised first, so everything drawn before the call is in it. */
/** Our own connection to the X server (not JUCE's) and the few calls the tests use. */
struct TestXlib
{
    using OpenDisplay = void* (*) (const char*);
    using RootWindow = unsigned long (*) (void*);
    using Sync = int (*) (void*, int);
    using GetImage = void* (*) (void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int);
    using GetPixel = unsigned long (*) (void*, int, int);
    using DestroyImage = int (*) (void*);
    using CreateSimpleWindow = unsigned long (*) (void*, unsigned long, int, int, unsigned, unsigned, unsigned,
                                                  unsigned long, unsigned long);
    using WindowCall = int (*) (void*, unsigned long);

    void* display = nullptr;
    RootWindow root = nullptr;
    Sync sync = nullptr;
    GetImage getImage = nullptr;
    GetPixel getPixel = nullptr;
    DestroyImage destroyImage = nullptr;
    CreateSimpleWindow createSimpleWindow = nullptr;
    WindowCall mapRaised = nullptr, destroyWindow = nullptr;

    /** One connection for the process, kept open as the window manager atoms' connection is; null
        `display` without one. */
    static const TestXlib& get()
    {
        static const TestXlib x = []
        {
            TestXlib l;
            void* lib = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
            if (lib == nullptr)
                return l;
            auto open = (OpenDisplay) ::dlsym (lib, "XOpenDisplay");
            l.root = (RootWindow) ::dlsym (lib, "XDefaultRootWindow");
            l.sync = (Sync) ::dlsym (lib, "XSync");
            l.getImage = (GetImage) ::dlsym (lib, "XGetImage");
            l.getPixel = (GetPixel) ::dlsym (lib, "XGetPixel");
            l.destroyImage = (DestroyImage) ::dlsym (lib, "XDestroyImage");
            l.createSimpleWindow = (CreateSimpleWindow) ::dlsym (lib, "XCreateSimpleWindow");
            l.mapRaised = (WindowCall) ::dlsym (lib, "XMapRaised");
            l.destroyWindow = (WindowCall) ::dlsym (lib, "XDestroyWindow");
            if (open != nullptr && l.root != nullptr && l.sync != nullptr && l.getImage != nullptr && l.getPixel != nullptr
                && l.destroyImage != nullptr && l.createSimpleWindow != nullptr && l.mapRaised != nullptr
                && l.destroyWindow != nullptr)
                l.display = open (nullptr);
            return l;
        }();
        return x;
    }
};

/** The screen's pixels in `area` (screen coordinates) as an opaque image; a null image without a
    display. The X server is synchronised first, so everything drawn before the call is in it. */
inline juce::Image grabScreen (juce::Rectangle<int> area)
{
    const auto& x = TestXlib::get();
    if (x.display == nullptr || area.isEmpty())
        return {};

    x.sync (x.display, 0);
    constexpr unsigned long allPlanes = ~0ul;
    constexpr int zPixmap = 2;
    void* image = x.getImage (x.display, x.root (x.display), area.getX(), area.getY(), (unsigned) area.getWidth(),
                              (unsigned) area.getHeight(), allPlanes, zPixmap);
    if (image == nullptr)
        return {};
    juce::Image result (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    for (int py = 0; py < area.getHeight(); ++py)
        for (int px = 0; px < area.getWidth(); ++px)
            result.setPixelAt (px, py, juce::Colour ((juce::uint32) (0xff000000u | (x.getPixel (image, px, py) & 0xffffffu))));
    x.destroyImage (image);
    return result;
}

/** A plain window of another program over an area of the screen (filled by the server in one
    colour), from its own connection: shown on construction, gone on destruction. */
class ForeignWindow
{
public:
    ForeignWindow (juce::Rectangle<int> area, juce::uint32 rgb)
    {
        const auto& x = TestXlib::get();
        if (x.display == nullptr)
            return;
        window = x.createSimpleWindow (x.display, x.root (x.display), area.getX(), area.getY(), (unsigned) area.getWidth(),
                                       (unsigned) area.getHeight(), 0, 0, rgb);
        x.mapRaised (x.display, window);
        x.sync (x.display, 0);
    }

    ~ForeignWindow()
    {
        const auto& x = TestXlib::get();
        if (window == 0)
            return;
        x.destroyWindow (x.display, window);
        x.sync (x.display, 0);
    }

private:
    unsigned long window = 0;
};

} // namespace guitest
