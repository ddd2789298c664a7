#include "reference_picture.h"

#include <png.h>

#include <algorithm>

#include "display/png_file.h"

namespace numerix::testing {

std::optional<std::vector<std::uint8_t>> read_page_png(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        return std::nullopt;
    }
    if (image.width != page_width || image.height != page_height) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> indices;
    indices.reserve(rgb.size() / 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        int found = -1;
        for (int c = 0; c < colour_count; ++c) {
            if (palette[c].r == rgb[i] && palette[c].g == rgb[i + 1] &&
                palette[c].b == rgb[i + 2]) {
                found = c;
                break;
            }
        }
        if (found < 0) {
            return std::nullopt;
        }
        indices.push_back(static_cast<std::uint8_t>(found));
    }
    return indices;
}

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
