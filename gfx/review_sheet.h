#pragma once
// The developers' review tools (glyph-sheet, title-sheet) write a region of a page enlarged by a
// whole factor, so single pixels can be judged by eye.

#include <cstdint>
#include <functional>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/page.h"

namespace numerix {

// Colour indices, row after row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;

    std::uint8_t& at(Point p) {
        return indices[static_cast<std::size_t>(p.y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(p.x)];
    }
};

// `area` of the page with every pixel drawn as a `scale` x `scale` block.
Picture enlarged(const PageMemory& page, Rect area, int scale);

// The main of a review tool, `TOOL FILE.png [scale]` with scale 1 to 8 (4 unless given): writes
// the picture that `make` draws at that scale. Returns the exit status.
int review_sheet_main(const char* tool, int argc, char** argv,
                      const std::function<Picture(int scale)>& make);

}  // namespace numerix
