#include "toolkit/mouse.h"

#include <gtest/gtest.h>

#include "testing/in_process/scripted_device.h"

namespace numerix {
namespace {

TEST(MouseStatus, reads_left_and_right_from_bits_0_and_1_only) {
    struct Case {
        std::uint16_t buttons;
        std::int16_t left;
        std::int16_t right;
    };
    const Case cases[] = {
        {0, 0, 0},
        {mouse_button::left, -1, 0},
        {mouse_button::right, 0, -1},
        {mouse_button::left | mouse_button::right, -1, -1},
        {mouse_button::middle, 0, 0},
        {mouse_button::middle | mouse_button::right, 0, -1},
        {0xfff8, 0, 0},
    };
    ScriptedDevice device;
    System system{device};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        device.queue_mouse({c.buttons, {639, 479}});
        const MouseReading reading = mouse_status(system);
        EXPECT_EQ(reading.left, c.left);
        EXPECT_EQ(reading.right, c.right);
        EXPECT_EQ(reading.x, 639);
        EXPECT_EQ(reading.y, 479);
    }
}

TEST(MouseStatus, asks_afresh_on_every_call) {
    ScriptedDevice device;
    System system{device};
    device.queue_mouse({mouse_button::left, {10, 20}});
    device.queue_mouse({0, {11, 21}});
    EXPECT_EQ(mouse_status(system).left, -1);
    const MouseReading second = mouse_status(system);
    EXPECT_EQ(second.left, 0);
    EXPECT_EQ(second.x, 11);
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
    EXPECT_EQ(device.pointer_counter, -1) << "two hides need two shows";
    show_pointer(system);
    show_pointer(system);
    EXPECT_EQ(device.pointer_counter, 0) << "never above 0";
}

}  // namespace
}  // namespace numerix
