/*
 * Copies a page into a frame and lays the pointer arrow over the copy, so the page itself stays
 * unchanged; write_shot saves that same picture as a PNG.
 */
#include "frame.h"

#include <algorithm>

#include "png_file.h"
#include "pointer_arrow.h"

namespace numerix {

void compose_frame(Frame& frame, const PageMemory& page, std::optional<Point> pointer) {
    // Page rows lie in memory without gaps, so one pass copies them all. The frame sets the length
    // and must not hold more than 640 x 480 pixels.
    const std::uint8_t* source = &page.pixels[0][0];
    std::transform(source, source + frame.pixels.size(), frame.pixels.begin(),
                   [](std::uint8_t pixel) {
                       return static_cast<std::uint8_t>(pixel & 0x0F);  // never past the palette
                   });
    if (pointer) {
        for_each_pointer_pixel(*pointer,
                               [&](Point p, Colour colour) { frame.at(p) = index_of(colour); });
    }
}

Status write_shot(const std::filesystem::path& file, const PageMemory& page,
                  std::optional<Point> pointer) {
    Frame frame;
    compose_frame(frame, page, pointer);
    return write_indexed_png(file, page_width, page_height, frame.pixels);
}

}  // namespace numerix
