// title-sheet: the title screen's picture as splash leaves it, enlarged, for review of the
// lettering.
//
//     title-sheet sheet.png [scale]      (scale 1 to 8, 4 unless given)

#include "gfx/review_sheet.h"
#include "screens/screens.h"
#include "testing/in_process/scripted_device.h"

namespace {

// The picture's bounds with a margin of black around them.
constexpr numerix::Rect sheet_area{210, 217, 444, 246};

}  // namespace

int main(int argc, char** argv) {
    return numerix::review_sheet_main("title-sheet", argc, argv, [](int scale) {
        numerix::ScriptedDevice device;
        numerix::System system{device};
        numerix::splash(system);
        return numerix::enlarged(device.page(), sheet_area, scale);
    });
}
