/*
 * Asks an X server what a window shows and wants. The two lookups each open a connection, ask one
 * thing and close it before answering, while WindowPixels keeps one connection from constructor to
 * destructor and polls a single pixel through it.
 */
#include "display/tests/window_pixels.h"

#include <unistd.h>

#include "gfx/png_file.h"

// Last: Xlib's macros (KeyPress, Status) would clash with the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace numerix {

unsigned long rgb_of(Colour colour) {
    const Rgb rgb = palette[index_of(colour)];
    // Red goes highest, so 0x12, 0x34 and 0x56 give 0x123456, the form wait_for() compares in.
    return static_cast<unsigned long>(rgb.r) << 16 | static_cast<unsigned long>(rgb.g) << 8 | rgb.b;
}

std::optional<bool> x_lock_on(const std::string& x_display, const char* indicator) {
    Display* x = XOpenDisplay(x_display.c_str());
    if (!x) {
        return std::nullopt;
    }
    Bool on = False;
    const bool known =
        XkbGetNamedIndicator(x, XInternAtom(x, indicator, False), nullptr, &on, nullptr, nullptr);
    XCloseDisplay(x);
    // Off and unknown stay apart: false means the server knew the indicator.
    return known ? std::optional{on == True} : std::nullopt;
}

std::optional<std::pair<int, int>> x_minimum_size(const std::string& x_display,
                                                  unsigned long window) {
    Display* x = XOpenDisplay(x_display.c_str());
    if (!x) {
        return std::nullopt;
    }
    XSizeHints hints{};
    long given = 0;
    // Hints can be set without a minimum; the flag tells whether the two fields mean anything.
    const bool known = XGetWMNormalHints(x, window, &hints, &given) && (hints.flags & PMinSize);
    XCloseDisplay(x);
    return known ? std::optional{std::pair{hints.min_width, hints.min_height}} : std::nullopt;
}

WindowPixels::WindowPixels(const std::string& x_display, unsigned long window)
    : x_(XOpenDisplay(x_display.c_str())), window_(window) {}

WindowPixels::~WindowPixels() {
    if (x_) {
        XCloseDisplay(static_cast<Display*>(x_));
    }
}

unsigned long WindowPixels::wait_for(Point p, Colour wanted) const {
    unsigned long pixel = 0;
    // Without a connection the loop never runs and the answer is 0.
    for (int attempt = 0; attempt < 100 && x_; ++attempt) {
        XImage* image =
            XGetImage(static_cast<Display*>(x_), window_, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
        if (image) {
            // Drops any bits above the 24 of colour, which would spoil the comparison.
            pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
            XDestroyImage(image);
        }
        if (pixel == rgb_of(wanted)) {
            break;
        }
        ::usleep(10000);
    }
    return pixel;
}

}  // namespace numerix
