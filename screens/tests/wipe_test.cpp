/*
 * Freezes the page in the middle of the wipe animation to check the red state that later dark grey
 * steps draw over. A device subclass looks at the clock after each wait and copies the page once
 * the given time is reached. The test runs the whole animation, then examines that copy.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "expected_page.h"
#include "screens/screens.h"
#include "testing/in_process/scripted_device.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;
using testing::ExpectedPage;

// The pauses of the red half: 221 steps of 5000 counts, 175 of 2500 and 216 of 2000.
constexpr auto red_half = 1105000us + 437500us + 432000us;

// Keeps a copy of the page as it is when the animation has waited `at`.
class SnapshotDevice : public ScriptedDevice {
  public:
    explicit SnapshotDevice(Clock::duration at) : at_(at) {}

    void wait_until(Clock::time_point deadline) override {
        // The base wait runs first, so the clock already stands at the end of the pause when it is
        // compared; the next lines are drawn only after this call returns.
        ScriptedDevice::wait_until(deadline);
        if (!snapshot && now() - Clock::time_point{} >= at_) {
            snapshot = std::make_unique<PageMemory>();
            // sizeof counts bytes, which equals the number of pixels only while a pixel is one
            // byte.
            std::copy(&page().pixels[0][0], &page().pixels[0][0] + sizeof page().pixels,
                      &snapshot->pixels[0][0]);
        }
    }

    std::unique_ptr<PageMemory> snapshot;

  private:
    Clock::duration at_;
};

bool is(const PageMemory& page, Point p, Colour colour) {
    return page.at(p) == index_of(colour);
}

TEST(Wipe, red_half_fills_the_bar_and_the_edges_of_the_fan) {
    SnapshotDevice device{red_half};
    System system{device};
    wipe(system);
    ASSERT_TRUE(device.snapshot);
    const PageMemory& red = *device.snapshot;

    for (int x = 15; x <= 445; ++x) {
        for (int y = 121; y <= 125; ++y) {
            ASSERT_TRUE(is(red, {x, y}, Colour::red)) << x << ", " << y;
        }
        ASSERT_TRUE(is(red, {x, 300}, Colour::red)) << x;
    }
    for (int y = 126; y <= 300; ++y) {
        ASSERT_TRUE(is(red, {15, y}, Colour::red)) << y;
        ASSERT_TRUE(is(red, {445, y}, Colour::red)) << y;
    }
    ExpectedPage only_red_in_the_shape;
    only_red_in_the_shape.any({15, 121, 445, 300});
    EXPECT_TRUE(only_red_in_the_shape.matches(red));
    // Inside the shape black is accepted too, as the fan need not be solid.
    for (int y = 121; y <= 300; ++y) {
        for (int x = 15; x <= 445; ++x) {
            ASSERT_TRUE(is(red, {x, y}, Colour::red) || is(red, {x, y}, Colour::black));
        }
    }
}

}  // namespace
}  // namespace numerix
