/*
 * Pins down the order and the timing of the scripted device by driving it directly, with no
 * program on top. The clock starts at some value, and each test either compares readings with that
 * start or moves the clock by known steps. Tests that read past the end of the script replace
 * on_exhausted with an empty function, since the default one throws.
 */
#include "testing/in_process/scripted_device.h"

#include <gtest/gtest.h>

namespace numerix {
namespace {

using std::chrono::microseconds;

TEST(ScriptedDevice, reports_states_in_order_and_keys_after_the_states_before_them) {
    ScriptedDevice device;
    const KeyPress enter{key_flag::num_lock, scan_code::enter};
    device.queue_click({5, 6});
    device.queue_key(enter);
    device.queue_mouse({mouse_button::right, {7, 8}});

    // The key sits behind the press and the release, so it comes out only after two readings.
    EXPECT_FALSE(device.poll_key());
    EXPECT_EQ(device.mouse_status(), (MouseState{mouse_button::left, {5, 6}}));
    EXPECT_FALSE(device.poll_key());
    EXPECT_EQ(device.mouse_status(), (MouseState{0, {5, 6}}));
    EXPECT_EQ(device.poll_key(), enter);
    EXPECT_FALSE(device.poll_key());
    EXPECT_EQ(device.mouse_status(), (MouseState{mouse_button::right, {7, 8}}));
    EXPECT_TRUE(device.script_done());
    EXPECT_THROW(device.mouse_status(), ScriptExhausted);
    // Three readings reported states and the fourth threw; the call is counted before the script
    // is looked at.
    EXPECT_EQ(device.mouse_status_calls, 4);
}

TEST(ScriptedDevice, a_lasting_state_repeats_until_the_clock_has_passed_its_length) {
    ScriptedDevice device;
    device.on_exhausted = [] {};
    device.queue_mouse({mouse_button::left, {1, 1}}, microseconds{1000});
    device.queue_mouse({0, {2, 2}});

    EXPECT_EQ(device.mouse_status().buttons, mouse_button::left);
    // The first report is at 1 us and this wait moves the clock to 501. The next reading is at
    // 502, which is 501 us into the state and short of 1000.
    device.wait_until(device.now() + microseconds{500});
    EXPECT_EQ(device.mouse_status().buttons, mouse_button::left);
    // The clock moves to 1002 and the reading to 1003, so 1002 us have passed and the state gives
    // way to the next.
    device.wait_until(device.now() + microseconds{500});
    EXPECT_EQ(device.mouse_status(), (MouseState{0, {2, 2}}));
    EXPECT_EQ(device.mouse_status(), (MouseState{0, {2, 2}}));  // repeated once exhausted
}

TEST(ScriptedDevice, a_wait_ends_early_when_a_key_is_ready) {
    ScriptedDevice device;
    // With no mouse state before it, the key is ready at once and holds the clock still until it
    // is polled.
    device.queue_key({0, scan_code::f1});
    const auto start = device.now();
    device.wait_until(start + microseconds{900});
    EXPECT_EQ(device.now(), start);
    EXPECT_TRUE(device.poll_key());
    device.wait_until(start + microseconds{900});
    EXPECT_EQ(device.now(), start + microseconds{900});
}

TEST(ScriptedDevice, a_reading_with_nothing_new_waits_until_the_time_given_to_wake_by) {
    const KeyPress f1{0, scan_code::f1};
    struct Case {
        const char* what;
        bool key_after_the_state;
        bool key_taken;
        std::optional<microseconds> wake_after;
        microseconds clock_after;  // the second reading
    };
    // The first reading reports a state lasting 1000 us at 1 us; the second has nothing new.
    const Case cases[] = {
        {"the time given comes first", false, false, microseconds{500}, microseconds{500}},
        {"the lasting state ends first", false, false, microseconds{5000}, microseconds{1001}},
        {"no time given", false, false, std::nullopt, microseconds{2}},
        {"a key is ready", true, false, microseconds{500}, microseconds{2}},
        {"a key was delivered since the last reading", true, true, microseconds{500},
         microseconds{2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDevice device;
        const auto start = device.now();
        device.queue_mouse({mouse_button::left, {1, 1}}, microseconds{1000});
        if (c.key_after_the_state) {
            device.queue_key(f1);
        }
        // Reports the lasting state at 1 us; its end is therefore at 1001 us.
        device.mouse_status();
        if (c.key_taken) {
            EXPECT_EQ(device.poll_key(), f1);
        }
        if (c.wake_after) {
            device.wake_by(start + *c.wake_after);
        }
        // This reading starts at 2 us. A deadline of 500 moves the clock there, while one of 5000
        // is cut short at 1001. In the other cases the clock stays at 2.
        EXPECT_EQ(device.mouse_status().buttons, mouse_button::left);
        EXPECT_EQ(device.now(), start + c.clock_after);
    }

    // Once: the time given is seen to. With the script run out, the wait is the whole of it.
    ScriptedDevice device;
    device.on_exhausted = [] {};
    const auto start = device.now();
    device.queue_mouse({0, {2, 2}});
    device.mouse_status();
    device.wake_by(start + microseconds{700});
    // The script is empty, so no state's end can shorten the wait and the clock goes from 2 us
    // straight to 700.
    device.mouse_status();
    EXPECT_EQ(device.now(), start + microseconds{700});
    // The deadline was used up by the reading before, so only the 1 us step of the call itself is
    // added.
    device.mouse_status();
    EXPECT_EQ(device.now(), start + microseconds{701});
}

TEST(ScriptedDevice, pointer_counter_nests_like_the_driver_and_never_rises_above_zero) {
    ScriptedDevice device;
    EXPECT_EQ(device.pointer_counter, -1);
    device.show_pointer();
    device.show_pointer();
    // The second show leaves the counter at 0. The two hides then take it to -2, and one show
    // brings it back to -1.
    EXPECT_EQ(device.pointer_counter, 0);
    device.hide_pointer();
    device.hide_pointer();
    device.show_pointer();
    EXPECT_EQ(device.pointer_counter, -1);
}

}  // namespace
}  // namespace numerix
