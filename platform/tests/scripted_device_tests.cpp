/*
 * Exercises a scripted mouse and keyboard: each test queues states and keys, then polls them back
 * and checks their order, their timing or the pointer counter. Mouse states and keys share one
 * order, so reading the states is what lets a later key through. Times are compared exactly, which
 * works because the device's clock moves by the waits.
 */
#include "platform/scripted_device.h"

#include <gtest/gtest.h>

namespace numerix {
namespace {

using std::chrono::microseconds;

TEST(ScriptedDevice, reports_states_in_order_and_keys_after_the_states_before_them) {
    ScriptedDevice device;
    const KeyPress enter{key_flag::num_lock, scan_code::enter};
    // A click is two states at the same point, left button down and then no button, so the key
    // queued next stands behind both.
    device.queue_click({5, 6});
    device.queue_key(enter);
    device.queue_mouse({mouse_button::right, {7, 8}});

    EXPECT_FALSE(device.poll_key());
    EXPECT_EQ(device.mouse_status(), (MouseState{mouse_button::left, {5, 6}}));
    EXPECT_FALSE(device.poll_key());
    EXPECT_EQ(device.mouse_status(), (MouseState{0, {5, 6}}));
    EXPECT_EQ(device.poll_key(), enter);
    EXPECT_FALSE(device.poll_key());
    EXPECT_EQ(device.mouse_status(), (MouseState{mouse_button::right, {7, 8}}));
    EXPECT_TRUE(device.script_done());
    EXPECT_THROW(device.mouse_status(), ScriptExhausted);
    // The call that threw is counted too: three states read plus one past the end.
    EXPECT_EQ(device.mouse_status_calls, 4);
}

TEST(ScriptedDevice, a_lasting_state_repeats_until_the_clock_has_passed_its_length) {
    ScriptedDevice device;
    // With a handler set, even an empty one, reading past the end repeats the last state instead
    // of throwing.
    device.on_exhausted = [] {};
    device.queue_mouse({mouse_button::left, {1, 1}}, microseconds{1000});
    device.queue_mouse({0, {2, 2}});

    EXPECT_EQ(device.mouse_status().buttons, mouse_button::left);
    device.wait_until(device.now() + microseconds{500});
    EXPECT_EQ(device.mouse_status().buttons, mouse_button::left);
    // 500 + 500 reaches the full 1000, and at exactly that moment the next state takes over.
    device.wait_until(device.now() + microseconds{500});
    EXPECT_EQ(device.mouse_status(), (MouseState{0, {2, 2}}));
    EXPECT_EQ(device.mouse_status(), (MouseState{0, {2, 2}}));  // repeated once exhausted
}

TEST(ScriptedDevice, a_wait_ends_early_when_a_key_is_ready) {
    ScriptedDevice device;
    // No state stands before this key, so it is ready at once and the first wait leaves the clock
    // alone; once it is polled, the same wait runs to its end.
    device.queue_key({0, scan_code::f1});
    const auto start = device.now();
    device.wait_until(start + microseconds{900});
    EXPECT_EQ(device.now(), start);
    EXPECT_TRUE(device.poll_key());
    device.wait_until(start + microseconds{900});
    EXPECT_EQ(device.now(), start + microseconds{900});
}

TEST(ScriptedDevice, pointer_counter_nests_like_the_driver_and_never_rises_above_zero) {
    ScriptedDevice device;
    EXPECT_EQ(device.pointer_counter, -1);
    device.show_pointer();
    device.show_pointer();
    EXPECT_EQ(device.pointer_counter, 0);
    device.hide_pointer();
    device.hide_pointer();
    // The counter goes -1, 0, 0, -1, -2, -1. Had the second show counted, this one would end at 0.
    device.show_pointer();
    EXPECT_EQ(device.pointer_counter, -1);
}

}  // namespace
}  // namespace numerix
