#pragma once
// What an X server shows: a window's pixels, read back one by one, its size hints, and the
// server's own locks (Xlib stays behind this header: its macros clash with our names).

#include <optional>
#include <string>
#include <utility>

#include "gfx/geometry.h"

namespace numerix {

// 0xRRGGBB of a palette colour.
unsigned long rgb_of(Colour colour);

// Whether the X server at `x_display` has the lock of `indicator` ("Num Lock", "Caps Lock")
// on; empty when it cannot be asked.
std::optional<bool> x_lock_on(const std::string& x_display, const char* indicator);

// The smallest width and height `window` asks the window manager to keep; empty when it asks
// for none.
std::optional<std::pair<int, int>> x_minimum_size(const std::string& x_display,
                                                  unsigned long window);

class WindowPixels {
  public:
    WindowPixels(const std::string& x_display, unsigned long window);
    ~WindowPixels();
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;

    // The colour (0xRRGGBB) at `p` once it is `wanted` (the window presents within a frame or
    // two), or what it still is after a second.
    unsigned long wait_for(Point p, Colour wanted) const;

  private:
    void* x_;  // the Xlib Display
    unsigned long window_;
};

}  // namespace numerix
