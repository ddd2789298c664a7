// title-sheet: the title screen's picture as splash leaves it, enlarged, for review of the
// lettering.
//
//     title-sheet sheet.png [scale]      (scale 1 to 8, 4 unless given)

#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "display/png_file.h"
#include "platform/scripted_device.h"
#include "screens/screens.h"

namespace numerix {
namespace {

// The picture's bounds with a margin of black around them.
constexpr Rect sheet_area{210, 217, 444, 246};

int write_sheet(const char* file, int scale) {
    ScriptedDevice device;
    System system{device};
    splash(system);

    std::vector<std::uint8_t> indices;
    for (int y = sheet_area.top; y <= sheet_area.bottom; ++y) {
        for (int row = 0; row < scale; ++row) {
            for (int x = sheet_area.left; x <= sheet_area.right; ++x) {
                indices.insert(indices.end(), static_cast<std::size_t>(scale),
                               device.page().at({x, y}));
            }
        }
    }
    const Status written =
        write_indexed_png(file, sheet_area.width() * scale, sheet_area.height() * scale, indices);
    if (!written) {
        std::fprintf(stderr, "title-sheet: %s\n", written.error().describe().c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace numerix

int main(int argc, char** argv) {
    int scale = 4;
    if (argc == 3) {
        const std::string_view text = argv[2];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
        if (error != std::errc{} || end != text.data() + text.size()) {
            scale = 0;
        }
    }
    if (argc < 2 || argc > 3 || scale < 1 || scale > 8) {
        std::fprintf(stderr, "usage: title-sheet sheet.png [scale 1 to 8]\n");
        return 2;
    }
    return numerix::write_sheet(argv[1], scale);
}
