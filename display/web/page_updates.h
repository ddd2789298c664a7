#pragma once
// What the display sends to the browsers that show it, as binary WebSocket messages. Numbers
// are little-endian; the first byte names the message:
//
//   'P'  the palette: 16 times red, green, blue (one byte each), colour index 0 first.
//   'U'  a page update: u16 count of rectangles, then for each u16 left, top, width, height
//        and its pixels row after row, two colour indices a byte (the first pixel in the high
//        half), the last byte padded with 0. A full page is one rectangle of 640x480.
//   'T'  a tone: u16 frequency in Hz, u32 duration in milliseconds; it replaces the one playing.
//   'N'  the program in front, which takes the keys: the rest of the message is the name it
//        gave the display ("jeu"), empty while none is connected. Sent to each browser as it
//        connects, and again whenever another program comes to the front.
//
// A browser shows the frame (frame.h), as the window does.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/frame.h"
#include "gfx/geometry.h"

namespace numerix {

// The rectangles that cover every pixel that differs between the two frames: one per run of
// changed rows, as wide as the changes in those rows. Empty when nothing changed.
std::vector<Rect> changed_rects(const Frame& before, const Frame& after);

std::string encode_update(const Frame& frame, std::span<const Rect> rects);
std::string encode_full_page(const Frame& frame);
std::string encode_palette();
std::string encode_tone(int frequency_hz, double duration_ticks);
std::string encode_foreground(std::string_view program_name);

}  // namespace numerix
