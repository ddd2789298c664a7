#pragma once
// A whole page kept as an indexed PNG beside the tests, and the comparison of a page with it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/page.h"
#include "testing/picture.h"

namespace numerix::testing {

// The pixels of a page, row after row.
std::span<const std::uint8_t> page_pixels(const PageMemory& page);

// Every pixel of a whole page against `reference`; on a mismatch names the first wrong pixel and
// the number of wrong ones, and writes the page as the PNG `failure_file` in picture-failures/ of
// the current folder for a look.
::testing::AssertionResult page_matches(std::span<const std::uint8_t> pixels,
                                        std::span<const std::uint8_t> reference,
                                        const std::filesystem::path& failure_file);

}  // namespace numerix::testing
