/*
 * Compares two whole pages of colour indices pixel by pixel and, when they differ, saves the
 * tested page as a PNG for inspection. page_pixels provides the row-after-row layout that
 * page_matches expects of both inputs.
 */
#include "reference_picture.h"

#include <algorithm>

#include "display/png_file.h"

namespace numerix::testing {

// The span refers to the page's own memory, so the page must outlive it.
std::span<const std::uint8_t> page_pixels(const PageMemory& page) {
    return {&page.pixels[0][0], static_cast<std::size_t>(page_width * page_height)};
}

::testing::AssertionResult page_matches(std::span<const std::uint8_t> pixels,
                                        std::span<const std::uint8_t> reference,
                                        const std::filesystem::path& failure_file) {
    const auto size = static_cast<std::size_t>(page_width * page_height);
    if (pixels.size() != size || reference.size() != size) {
        return ::testing::AssertionFailure() << "not a whole page";
    }
    std::size_t wrong = 0;
    // Starts past the last index so that min takes the first mismatch.
    std::size_t first = size;
    for (std::size_t i = 0; i < size; ++i) {
        if (pixels[i] != reference[i]) {
            ++wrong;
            first = std::min(first, i);
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    // A folder error is dropped on purpose: the write's status decides whether the message names
    // the picture, and the mismatch is reported either way.
    std::error_code ignored;
    std::filesystem::create_directories("picture-failures", ignored);
    const auto written_file = std::filesystem::path{"picture-failures"} / failure_file;
    const Status written = write_indexed_png(written_file, page_width, page_height, pixels);
    return ::testing::AssertionFailure()
           << wrong << " pixels differ; the first at (" << first % page_width << ", "
           << first / page_width << ") is " << int{pixels[first]} << ", expected "
           << int{reference[first]}
           << (written.ok() ? "; the page is in " + written_file.string() : std::string{});
}

}  // namespace numerix::testing
