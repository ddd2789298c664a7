/*
 * Enlarges part of a page by repeating its pixels, and gives command-line tools a common main that
 * reads the scale, asks the tool for its picture and writes it. The exit status is 2 for wrong
 * arguments and 1 for a failed write.
 */
#include "review_sheet.h"

#include <cstdio>
#include <string_view>

#include "platform/whole_number.h"
#include "png_file.h"

namespace numerix {

Picture enlarged(const PageMemory& page, Rect area, int scale) {
    Picture picture{area.width() * scale, area.height() * scale, {}};
    picture.indices.reserve(static_cast<std::size_t>(picture.width) *
                            static_cast<std::size_t>(picture.height));
    for (int y = area.top; y <= area.bottom; ++y) {
        // A 3 x 2 area at scale 4 gives 12 x 8 indices. Pixels are read unchecked, so the area
        // must lie on the page.
        for (int row = 0; row < scale; ++row) {
            for (int x = area.left; x <= area.right; ++x) {
                picture.indices.insert(picture.indices.end(), static_cast<std::size_t>(scale),
                                       page.at({x, y}));
            }
        }
    }
    return picture;
}

int review_sheet_main(const char* tool, int argc, char** argv,
                      const std::function<Picture(int scale)>& make) {
    int scale = 4;
    if (argc == 3) {
        // Text that yields no number becomes 0, which the range check below refuses.
        scale = whole_number(argv[2]).value_or(0);
    }
    if (argc < 2 || argc > 3 || scale < 1 || scale > 8) {
        std::fprintf(stderr, "usage: %s FILE.png [scale 1 to 8]\n", tool);
        return 2;
    }
    const Picture picture = make(scale);
    const Status written =
        write_indexed_png(argv[1], picture.width, picture.height, picture.indices);
    if (!written) {
        std::fprintf(stderr, "%s: %s\n", tool, written.error().describe().c_str());
        return 1;
    }
    return 0;
}

}  // namespace numerix
