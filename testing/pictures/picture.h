#pragma once
// Pixel pictures for tests: a region of a page compared with ASCII art, one character per pixel.
//
//     EXPECT_TRUE(matches_picture(page, {10, 20}, R"(
//         0000
//         0ff0
//         0000
//     )"));
//
// '0'-'9' and 'a'-'f' are colour indices (hexadecimal), '.' is any colour, and a legend may name
// further characters ({'#', Colour::white}). The picture's lines are trimmed of the indentation
// common to them, blank first and last lines are ignored, and all lines must be equally long.
// There is no tolerance: on a mismatch the message names the first wrong pixel with both values,
// and the actual and expected regions are written as PNGs into picture-failures/ of the current
// folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/page.h"

namespace numerix::testing {

using Legend = std::map<char, Colour>;

::testing::AssertionResult matches_picture(const PageMemory& page, Point top_left,
                                           std::string_view picture, const Legend& legend = {});

// The region as a picture, one hexadecimal digit per pixel, for writing expected pictures and
// for debugging.
std::string picture_of(const PageMemory& page, Rect region);

// The colour indices of a 640x480 PNG in the standard palette, row after row; empty when the
// file cannot be read, has another size or a colour outside the palette.
std::optional<std::vector<std::uint8_t>> read_page_png(const std::filesystem::path& file);

// The pixels of a page, row after row.
std::span<const std::uint8_t> page_pixels(const PageMemory& page);

// Every pixel of a whole page against `reference` (a page kept as a PNG beside the tests, read
// with read_page_png); on a mismatch names the first wrong pixel and the number of wrong ones,
// and writes the page as the PNG `failure_file` in picture-failures/ of the current folder.
::testing::AssertionResult page_matches(std::span<const std::uint8_t> pixels,
                                        std::span<const std::uint8_t> reference,
                                        const std::filesystem::path& failure_file);

}  // namespace numerix::testing
