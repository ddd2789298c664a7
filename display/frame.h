#pragma once
// What a view of the display shows: the page with the pointer drawn over it. The window, the
// browsers and the shots of numerix-ctl --pointer all show this one picture.

#include <cstdint>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/page.h"
#include "pointer_arrow.h"

namespace numerix {

// The page as a person sees it: colour indices 0..15, row after row.
struct Frame {
    std::vector<std::uint8_t> pixels =
        std::vector<std::uint8_t>(static_cast<std::size_t>(page_width * page_height), 0);

    std::uint8_t at(Point p) const { return pixels[offset(p)]; }
    std::uint8_t& at(Point p) { return pixels[offset(p)]; }
    static std::size_t offset(Point p) { return static_cast<std::size_t>(p.y * page_width + p.x); }
};

// Fills `frame` with the page and, when it is visible, the pointer over it.
void compose_frame(Frame& frame, const PageMemory& page, const PointerReport& pointer);

}  // namespace numerix
