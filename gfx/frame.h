#pragma once
// What a view of the display shows: the page with the pointer drawn over it. The window, the
// browsers and the shots of numerix-ctl --pointer all show this one picture.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "geometry.h"
#include "page.h"
#include "platform/result.h"

namespace numerix {

// The page as a person sees it: colour indices 0..15, row after row.
struct Frame {
    std::vector<std::uint8_t> pixels =
        std::vector<std::uint8_t>(static_cast<std::size_t>(page_width * page_height), 0);

    std::uint8_t at(Point p) const { return pixels[offset(p)]; }
    std::uint8_t& at(Point p) { return pixels[offset(p)]; }
    static std::size_t offset(Point p) { return static_cast<std::size_t>(p.y * page_width + p.x); }
};

// Fills `frame` with the page and, when the pointer is shown, the pointer over it with its tip
// at `pointer`.
void compose_frame(Frame& frame, const PageMemory& page, std::optional<Point> pointer);

// A shot of the page as an indexed PNG, with the pointer over it when it is shown.
Status write_shot(const std::filesystem::path& file, const PageMemory& page,
                  std::optional<Point> pointer);

}  // namespace numerix
