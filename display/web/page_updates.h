#pragma once
// What the display sends to the browsers that show it, as binary WebSocket messages. Numbers
// are little-endian; the first byte names the message:
//
//   'P'  the palette: 16 times red, green, blue (one byte each), colour index 0 first.
//   'U'  a page update: u16 count of rectangles, then for each u16 left, top, width, height
//        and its pixels row after row, two colour indices a byte (the first pixel in the high
//        half), the last byte padded with 0. A full page is one rectangle of 640x480.
//   'T'  a tone: u16 frequency in Hz, u32 duration in milliseconds; it replaces the one playing.
//
// What a browser shows is the frame: the page with the pointer drawn over it, as the window
// shows it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "display/pointer_arrow.h"
#include "platform/geometry.h"
#include "platform/page.h"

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

// The rectangles that cover every pixel that differs between the two frames: one per run of
// changed rows, as wide as the changes in those rows. Empty when nothing changed.
std::vector<Rect> changed_rects(const Frame& before, const Frame& after);

std::string encode_update(const Frame& frame, std::span<const Rect> rects);
std::string encode_full_page(const Frame& frame);
std::string encode_palette();
std::string encode_tone(int frequency_hz, double duration_ticks);

}  // namespace numerix
