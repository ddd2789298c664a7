#pragma once
// The screen as it lives in memory: the 640x480 page of colour indices and the shadow of the
// 80x30 text grid. The display process creates one in shared memory and every program draws
// straight into it; tests make one on the heap. This layout is shared by the display and its
// clients, so it is plain data only.

#include <atomic>
#include <cstdint>

#include "geometry.h"

namespace numerix {

constexpr int page_width = 640;
constexpr int page_height = 480;
constexpr int text_columns = 80;
constexpr int text_rows = 30;
constexpr int cell_width = 8;
constexpr int cell_height = 16;

// What was last printed in one cell of the text grid: a code page 850 character and its colour.
// A cell no text has reached holds character 0.
struct TextCell {
    std::uint8_t character = 0;
    std::uint8_t colour = 0;
};

struct PageMemory {
    std::uint8_t pixels[page_height][page_width];  // colour index 0..15 per pixel
    TextCell text[text_rows][text_columns];        // row 0 is text row 1
    // Raised by a client after every change, so the display presents only when something moved.
    std::atomic<std::uint32_t> generation;

    std::uint8_t& at(Point p) { return pixels[p.y][p.x]; }
    std::uint8_t at(Point p) const { return pixels[p.y][p.x]; }
};

static_assert(std::atomic<std::uint32_t>::is_always_lock_free,
              "the change counter is shared between processes");

constexpr bool on_page(Point p) {
    return p.x >= 0 && p.x < page_width && p.y >= 0 && p.y < page_height;
}

}  // namespace numerix
