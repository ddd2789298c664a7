// numerix-icon: the menu icon, drawn from the title lettering: "NUM" over "ERIX", each pixel of
// the lettering a block, in the title's red over its dark grey shadow, on a black tile.
//
//     numerix-icon FILE.png

#include <cstdio>
#include <vector>

#include "gfx/png_file.h"
#include "gfx/review_sheet.h"
#include "screens/title_lettering.h"

namespace {

using namespace numerix;

constexpr int icon_size = 256;
constexpr int block = 4;               // icon pixels a side for one pixel of the lettering
constexpr int row_gap = 4;             // lettering pixels between the two rows
constexpr Point shadow_offset{-1, 2};  // in lettering pixels: down and to the left, as on the title
constexpr int first_row_letters = 3;   // N U M

// The first and last column of each letter: letters are separated by columns without a pixel.
std::vector<std::pair<int, int>> letter_columns() {
    std::vector<std::pair<int, int>> letters;
    for (int x = 0; x < title_width; ++x) {
        bool inked = false;
        for (int y = 0; y < title_height; ++y) {
            inked = inked || title_lettering_pixel({x, y});
        }
        if (inked && (letters.empty() || letters.back().second < x - 1)) {
            letters.emplace_back(x, x);
        } else if (inked) {
            letters.back().second = x;
        }
    }
    return letters;
}

// Paints the lettering's columns `first` to `last` as blocks in `colour`, with the column
// `first` at `left` and the top row at `top` (icon pixels).
void paint_part(Picture& icon, int first, int last, Point top_left, std::uint8_t colour) {
    for (int y = 0; y < title_height; ++y) {
        for (int x = first; x <= last; ++x) {
            if (!title_lettering_pixel({x, y})) {
                continue;
            }
            for (int dy = 0; dy < block; ++dy) {
                for (int dx = 0; dx < block; ++dx) {
                    icon.at({top_left.x + (x - first) * block + dx, top_left.y + y * block + dy}) =
                        colour;
                }
            }
        }
    }
}

Picture icon_picture() {
    Picture icon{icon_size, icon_size,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(icon_size * icon_size),
                                           static_cast<std::uint8_t>(Colour::black))};
    const auto letters = letter_columns();
    const std::pair<int, int> rows[] = {
        {letters.front().first, letters[first_row_letters - 1].second},
        {letters[first_row_letters].first, letters.back().second},
    };
    const int height = (2 * title_height + row_gap) * block;
    int top = (icon_size - height) / 2;
    for (const auto& [first, last] : rows) {
        const Point top_left{(icon_size - (last - first + 1) * block) / 2, top};
        const Point shadow{top_left.x + shadow_offset.x * block,
                           top_left.y + shadow_offset.y * block};
        paint_part(icon, first, last, shadow, static_cast<std::uint8_t>(Colour::dark_grey));
        paint_part(icon, first, last, top_left, static_cast<std::uint8_t>(Colour::red));
        top += (title_height + row_gap) * block;
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: numerix-icon FILE.png\n");
        return 2;
    }
    const Picture icon = icon_picture();
    const Status written = write_indexed_png(argv[1], icon.width, icon.height, icon.indices);
    if (!written) {
        std::fprintf(stderr, "numerix-icon: %s\n", written.error().describe().c_str());
        return 1;
    }
    return 0;
}
