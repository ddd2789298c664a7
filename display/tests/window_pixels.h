#pragma once
// What a window shows on an X server, read back pixel by pixel (Xlib stays behind this header:
// its macros clash with our names).

#include <string>

#include "platform/geometry.h"

namespace numerix {

// 0xRRGGBB of a palette colour.
unsigned long rgb_of(Colour colour);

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
