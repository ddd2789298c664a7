/*
 * Builds the picture in one pass over the page, then overwrites the pixels the pointer covers.
 */
#include "frame.h"

#include <algorithm>

namespace numerix {

void compose_frame(Frame& frame, const PageMemory& page, const PointerReport& pointer) {
    // Reads the page as one run of bytes, as many as the frame holds, so both need the same row
    // layout.
    const std::uint8_t* source = &page.pixels[0][0];
    std::transform(source, source + frame.pixels.size(), frame.pixels.begin(),
                   [](std::uint8_t pixel) {
                       return static_cast<std::uint8_t>(pixel & 0x0F);  // never past the palette
                   });
    if (pointer.visible()) {
        for_each_pointer_pixel(pointer.position,
                               [&](Point p, Colour colour) { frame.at(p) = index_of(colour); });
    }
}

}  // namespace numerix
