/*
 * Runs splash on a scripted device and rebuilds the picture it should leave from the lettering's
 * pixel query, shadow pass first and face pass second. The finished page is compared as a whole,
 * then scanned for stray positions and colours. A second test holds splash to no waiting, no mouse
 * polling and no sound.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "expected_page.h"
#include "platform/scripted_device.h"
#include "screens/screens.h"
#include "screens/title_lettering.h"

namespace numerix {
namespace {

using testing::ExpectedPage;

TEST(Splash, draws_the_shadow_then_the_face_over_it_and_nothing_else) {
    ScriptedDevice device;
    // Filling the page with magenta first makes leftovers show up as mismatches unless splash
    // clears them.
    std::memset(device.page().pixels, index_of(Colour::magenta), sizeof device.page().pixels);
    System system{device};
    splash(system);

    constexpr Point shadow{215, 228};
    constexpr Point face{218, 222};
    ExpectedPage expected;
    int crossings = 0;
    for (int y = 0; y < title_height; ++y) {
        for (int x = 0; x < title_width; ++x) {
            if (title_lettering_pixel({x, y})) {
                expected.set(shadow + Point{x, y}, Colour::dark_grey);
            }
        }
    }
    for (int y = 0; y < title_height; ++y) {
        for (int x = 0; x < title_width; ++x) {
            const Point p = face + Point{x, y};
            if (title_lettering_pixel({x, y})) {
                expected.set(p, Colour::red);
                // Face pixel (x, y) lies over shadow pixel (x + 3, y - 6), since 218 - 215 = 3 and
                // 222 - 228 = -6.
                const Point under = p - shadow;
                crossings += title_lettering_pixel(under) ? 1 : 0;
            }
        }
    }
    // Without a crossing pixel, swapping the two passes would leave the same page and the
    // comparison would not notice.
    ASSERT_GT(crossings, 0) << "the two passes cross somewhere";
    EXPECT_TRUE(expected.matches(device.page()));

    const Rect picture{215, 222, 439, 241};
    for (int y = 0; y < page_height; ++y) {
        for (int x = 0; x < page_width; ++x) {
            const std::uint8_t colour = device.page().at({x, y});
            if (colour != 0) {
                ASSERT_TRUE(picture.contains({x, y})) << x << ", " << y;
                ASSERT_TRUE(colour == index_of(Colour::red) ||
                            colour == index_of(Colour::dark_grey));
            }
        }
    }
}

TEST(Splash, ends_at_once_with_light_grey_current) {
    ScriptedDevice device;
    const auto started = device.now();
    System system{device};
    splash(system);
    EXPECT_EQ(system.screen().colour(), Colour::light_grey);
    EXPECT_EQ(device.now(), started);
    EXPECT_EQ(device.mouse_status_calls, 0);
    EXPECT_TRUE(device.tones.empty());
}

}  // namespace
}  // namespace numerix
