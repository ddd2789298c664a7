#pragma once
// A whole page kept as an indexed PNG beside the tests, and the comparison of a page with it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/page.h"

namespace numerix::testing {

// The colour indices of a 640x480 PNG in the standard palette, row after row; empty when the
// file cannot be read, has another size or a colour outside the palette.
std::optional<std::vector<std::uint8_t>> read_page_png(const std::filesystem::path& file);

// The pixels of a page, row after row.
std::span<const std::uint8_t> page_pixels(const PageMemory& page);

// Every pixel of a whole page against `reference`; on a mismatch names the first wrong pixel and
// the number of wrong ones, and writes the page as the PNG `failure_file` in picture-failures/ of
// the current folder for a look.
::testing::AssertionResult page_matches(std::span<const std::uint8_t> pixels,
                                        std::span<const std::uint8_t> reference,
                                        const std::filesystem::path& failure_file);

}  // namespace numerix::testing
