/*
 * Checks page pixels against expected images, either small ASCII pictures or whole pages kept as
 * PNGs. For a picture, the text is first cut into clean lines, each character becomes a colour
 * index, and the result is compared pixel by pixel with the page. Both comparisons go through all
 * pixels before reporting, and both write PNGs only when something differs.
 */
#include "picture.h"

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "gfx/png_file.h"

namespace numerix::testing {
namespace {

// Lies outside the 0 to 15 that the digits stand for, so it cannot be taken for one of them.
constexpr std::uint8_t any_colour = 0xFF;

// Cuts the text into lines and strips what only serves the layout of the source. Lines indented by
// 8 and 10 blanks come out with 0 and 2. A blank line between others becomes empty, which
// matches_picture then rejects for its length.
std::vector<std::string> picture_lines(std::string_view picture) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(picture)};
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    const auto blank = [](const std::string& line) {
        return line.find_first_not_of(" \t") == std::string::npos;
    };
    while (!lines.empty() && blank(lines.front())) {
        lines.erase(lines.begin());
    }
    while (!lines.empty() && blank(lines.back())) {
        lines.pop_back();
    }
    std::size_t indent = std::string::npos;
    for (const auto& line : lines) {
        // A blank line gives npos, the largest value, and so does not affect the minimum.
        indent = std::min(indent, line.find_first_not_of(" \t"));
    }
    for (auto& line : lines) {
        // The min keeps substr from throwing on a blank line shorter than the indentation.
        line = line.substr(std::min(indent, line.size()));
        // For a line with nothing but blanks, npos + 1 wraps to 0 and the whole line is erased.
        line.erase(line.find_last_not_of(" \t") + 1);
    }
    return lines;
}

std::optional<std::uint8_t> colour_of(char c, const Legend& legend) {
    // The legend comes first, so it can give '.' or a digit another meaning.
    if (const auto named = legend.find(c); named != legend.end()) {
        return index_of(named->second);
    }
    if (c == '.') {
        return any_colour;
    }
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    return std::nullopt;
}

char digit_of(std::uint8_t colour) {
    // The mask keeps the index inside the sixteen digits.
    return "0123456789abcdef"[colour & 0x0F];
}

std::string failure_file(std::string_view which) {
    std::string name = "picture";
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name = std::string(test->test_suite_name()) + "." + test->name();
    }
    // Parameterized tests have slashes in their names, which would otherwise be taken for folders.
    std::replace(name.begin(), name.end(), '/', '_');
    std::filesystem::create_directories("picture-failures");
    return "picture-failures/" + name + "-" + std::string(which) + ".png";
}

}  // namespace

::testing::AssertionResult matches_picture(const PageMemory& page, Point top_left,
                                           std::string_view picture, const Legend& legend) {
    const auto lines = picture_lines(picture);
    if (lines.empty()) {
        return ::testing::AssertionFailure() << "the picture is empty";
    }
    const int width = static_cast<int>(lines.front().size());
    const int height = static_cast<int>(lines.size());
    // The right and bottom edges are inclusive: a picture 4 wide at x = 10 ends at 13.
    const Rect region{top_left.x, top_left.y, top_left.x + width - 1, top_left.y + height - 1};
    // Two opposite corners are enough, because the page is a rectangle too.
    if (!on_page({region.left, region.top}) || !on_page({region.right, region.bottom})) {
        return ::testing::AssertionFailure() << "the picture does not fit on the page there";
    }

    std::vector<std::uint8_t> actual;
    std::vector<std::uint8_t> expected;
    std::optional<std::string> first_wrong;
    for (int y = 0; y < height; ++y) {
        const auto& line = lines[static_cast<std::size_t>(y)];
        // The first line sets the width; checking each line here keeps the index below within it.
        if (static_cast<int>(line.size()) != width) {
            return ::testing::AssertionFailure()
                   << "line " << y + 1 << " of the picture is " << line.size()
                   << " characters long, not " << width;
        }
        for (int x = 0; x < width; ++x) {
            const char c = line[static_cast<std::size_t>(x)];
            const auto want = colour_of(c, legend);
            if (!want) {
                return ::testing::AssertionFailure() << "unknown picture character '" << c << "'";
            }
            const Point p = top_left + Point{x, y};
            const std::uint8_t got = page.at(p);
            actual.push_back(got);
            // Where any colour will do, the expected image takes the page's own pixel, so the two
            // PNGs differ only at real mismatches.
            expected.push_back(*want == any_colour ? got : *want);
            // Only the first mismatch is described, but the loop goes on because the PNGs need
            // every pixel.
            if (*want != any_colour && *want != got && !first_wrong) {
                std::ostringstream message;
                message << "pixel (" << p.x << ", " << p.y << ") is colour " << int{got}
                        << ", expected " << int{*want} << " ('" << c << "')";
                first_wrong = message.str();
            }
        }
    }
    if (!first_wrong) {
        return ::testing::AssertionSuccess();
    }
    const auto actual_file = failure_file("actual");
    const auto expected_file = failure_file("expected");
    const auto wrote_actual = write_indexed_png(actual_file, width, height, actual);
    const auto wrote_expected = write_indexed_png(expected_file, width, height, expected);
    auto failure = ::testing::AssertionFailure() << *first_wrong << "\nactual:\n"
                                                 << picture_of(page, region);
    // The PNGs are an extra: if writing either fails, the message just leaves out the file names.
    if (wrote_actual.ok() && wrote_expected.ok()) {
        failure << "written: " << actual_file << ", " << expected_file;
    }
    return failure;
}

std::string picture_of(const PageMemory& page, Rect region) {
    std::string out;
    for (int y = region.top; y <= region.bottom; ++y) {
        for (int x = region.left; x <= region.right; ++x) {
            // A pixel off the page prints as a blank, which keeps the columns aligned.
            out += on_page({x, y}) ? digit_of(page.at({x, y})) : ' ';
        }
        out += '\n';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> read_page_png(const std::filesystem::path& file) {
    png_image image{};
    // libpng's simplified API needs a zeroed structure with the version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        return std::nullopt;
    }
    if (image.width != page_width || image.height != page_height) {
        // Leaving between the begin and finish calls means releasing libpng's state here;
        // finish_read does that itself.
        png_image_free(&image);
        return std::nullopt;
    }
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from it: three bytes a
    // pixel here.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> indices;
    indices.reserve(rgb.size() / 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        int found = -1;
        // Only an exact match counts. Were two palette entries equal, the lower index would win.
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
    // Relies on the rows lying one after another in memory. The span is a view, valid only while
    // the page lives.
    return {&page.pixels[0][0], static_cast<std::size_t>(page_width * page_height)};
}

::testing::AssertionResult page_matches(std::span<const std::uint8_t> pixels,
                                        std::span<const std::uint8_t> reference,
                                        const std::filesystem::path& failure_file) {
    const auto size = static_cast<std::size_t>(page_width * page_height);
    // Guards the indexing below, since the loop runs over a whole page in both spans.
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
    // With the error code, a folder that cannot be created does not throw and hide the mismatch.
    std::filesystem::create_directories("picture-failures", ignored);
    const auto written_file = std::filesystem::path{"picture-failures"} / failure_file;
    const Status written = write_indexed_png(written_file, page_width, page_height, pixels);
    // The index is turned back into a position: on a page 640 wide, 1285 is (5, 2).
    return ::testing::AssertionFailure()
           << wrong << " pixels differ; the first at (" << first % page_width << ", "
           << first / page_width << ") is " << int{pixels[first]} << ", expected "
           << int{reference[first]}
           << (written.ok() ? "; the page is in " + written_file.string() : std::string{});
}

}  // namespace numerix::testing
