/*
 * Feeds a scripted device with mouse readings and checks what the toolkit makes of them through a
 * System built on it. Readings are queued first and handed out one per status call, while the
 * pointer test watches the device's own show and hide counter.
 */
#include "toolkit/mouse.h"

#include <gtest/gtest.h>

#include "testing/in_process/scripted_device.h"

namespace numerix {
namespace {

TEST(MouseStatus, reads_left_and_right_from_bits_0_and_1_only) {
    struct Case {
        std::uint16_t buttons;
        bool left;
        bool right;
    };
    // The last value, 0xfff8, has its three lowest bits clear and all the others set, so higher
    // bits must not be mistaken for a button.
    const Case cases[] = {
        {0, false, false},
        {mouse_button::left, true, false},
        {mouse_button::right, false, true},
        {mouse_button::left | mouse_button::right, true, true},
        {mouse_button::middle, false, false},
        {mouse_button::middle | mouse_button::right, false, true},
        {0xfff8, false, false},
    };
    ScriptedDevice device;
    System system{device};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        device.queue_mouse({c.buttons, {639, 479}});
        const MouseState reading = mouse_status(system);
        EXPECT_EQ(is_down(reading, mouse_button::left), c.left);
        EXPECT_EQ(is_down(reading, mouse_button::right), c.right);
        EXPECT_EQ(reading.position, (Point{639, 479}));
    }
}

TEST(MouseStatus, asks_afresh_on_every_call) {
    ScriptedDevice device;
    System system{device};
    device.queue_mouse({mouse_button::left, {10, 20}});
    // Two different readings are queued, so an answer remembered from the first call would fail
    // both the button and the position check.
    device.queue_mouse({0, {11, 21}});
    EXPECT_TRUE(is_down(mouse_status(system), mouse_button::left));
    const MouseState second = mouse_status(system);
    EXPECT_FALSE(is_down(second, mouse_button::left));
    EXPECT_EQ(second.position, (Point{11, 21}));
    EXPECT_EQ(device.mouse_status_calls, 2);
}

TEST(Pointer, hide_and_show_nest_through_the_driver_counter) {
    ScriptedDevice device;
    System system{device};
    show_pointer(system);
    EXPECT_EQ(device.pointer_counter, 0);
    hide_pointer(system);
    hide_pointer(system);
    show_pointer(system);
    // From 0, two hides lead to -2 and one show back to -1; the next show reaches 0 and the one
    // after it changes nothing.
    EXPECT_EQ(device.pointer_counter, -1) << "two hides need two shows";
    show_pointer(system);
    show_pointer(system);
    EXPECT_EQ(device.pointer_counter, 0) << "never above 0";
}

}  // namespace
}  // namespace numerix
