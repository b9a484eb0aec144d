// Captures the root window of the X display into a PNG and reports how many pixels have each of
// the given colours: "window_capture OUT.png RRGGBB..." prints "RRGGBB count" per colour. An
// argument "region:X,Y,W,H" instead prints "region X,Y,W,H HASH", a hash of that rectangle's
// pixels, so that a script can tell whether a part of the screen changed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

// Pixels are copied out of the X image in one pass that also counts colours; the PNG and the
// region hashes then come from that copy. Results are printed only after the PNG is closed: size
// first, then regions, then colours, whatever order the arguments had. Exits 2 without an output
// name and 1 if the display, the capture or the output file fails.
int main (int argc, char** argv)
{
    if (argc < 2)
        return 2;
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow (display);
    XWindowAttributes attributes;
    XGetWindowAttributes (display, root, &attributes);
    const int width = attributes.width, height = attributes.height;
    XImage* image = XGetImage (display, root, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 1;

    struct Region
    {
        std::string text;
        int x = 0, y = 0, w = 0, h = 0;
    };
    std::vector<Region> regions;
    std::vector<unsigned> wanted;
    for (int i = 2; i < argc; ++i)
    {
        if (std::strncmp (argv[i], "region:", 7) == 0)
        {
            Region r { argv[i] + 7 };
            // These point into the local r, so parsing has to finish before push_back copies it.
            int* fields[] = { &r.x, &r.y, &r.w, &r.h };
            const char* at = r.text.c_str();
            const char* end = at + r.text.size();
            for (int* field : fields)
            {
                // Parsing resumes where the last number stopped, after skipping one comma:
                // "10,20,30,40" fills x, y, w and h in turn. Fields missing from the end stay 0,
                // so "10,20" gives an empty region.
                at = std::from_chars (at, end, *field).ptr;
                if (at < end && *at == ',')
                    ++at;
            }
            regions.push_back (r);
        }
        else
            wanted.push_back ((unsigned) std::strtoul (argv[i], nullptr, 16));
    }
    std::vector<long> counts (wanted.size(), 0);

    // Rows are packed without padding, three bytes a pixel: at width 100, pixel (2, 1) starts at
    // (1 * 100 + 2) * 3 = 306.
    std::vector<unsigned char> rgb ((size_t) width * (size_t) height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned long p = XGetPixel (image, x, y);
            // The fixed shifts rely on red, green and blue masks of 0xFF0000, 0xFF00 and 0xFF; a
            // pixel 0x336699 then splits into 0x33, 0x66 and 0x99.
            const unsigned r = (unsigned) ((p & image->red_mask) >> 16), g = (unsigned) ((p & image->green_mask) >> 8),
                           b = (unsigned) (p & image->blue_mask);
            auto* out = &rgb[((size_t) y * (size_t) width + (size_t) x) * 3];
            out[0] = (unsigned char) r; out[1] = (unsigned char) g; out[2] = (unsigned char) b;
            const unsigned colour = (r << 16) | (g << 8) | b;
            // No early exit, so a colour given twice is counted for both arguments.
            for (size_t k = 0; k < wanted.size(); ++k)
                if (wanted[k] == colour)
                    ++counts[k];
        }
    XDestroyImage (image);
    XCloseDisplay (display);

    FILE* file = std::fopen (argv[1], "wb");
    if (file == nullptr)
        return 1;
    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct (png);
    png_init_io (png, file);
    png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                  PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);
    for (int y = 0; y < height; ++y)
        png_write_row (png, &rgb[(size_t) y * (size_t) width * 3]);
    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    std::fclose (file);

    std::printf ("size %d %d\n", width, height);
    for (const auto& r : regions)
    {
        std::uint64_t hash = 1469598103934665603ull; // FNV-1a over the region's bytes
        // The rectangle is clipped to the screen: X = -5 with W = 20 covers columns 0 to 14. If
        // nothing is left, the starting value is printed as the hash.
        for (int y = std::max (0, r.y); y < std::min (height, r.y + r.h); ++y)
            for (int x = std::max (0, r.x); x < std::min (width, r.x + r.w); ++x)
                for (int c = 0; c < 3; ++c)
                    hash = (hash ^ rgb[((size_t) y * (size_t) width + (size_t) x) * 3 + (size_t) c]) * 1099511628211ull;
        std::printf ("region %s %016llx\n", r.text.c_str(), (unsigned long long) hash);
    }
    for (size_t k = 0; k < wanted.size(); ++k)
        std::printf ("%06X %ld\n", wanted[k], counts[k]);
    return 0;
}
