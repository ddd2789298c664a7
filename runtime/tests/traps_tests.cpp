#include "runtime/traps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/system.h"
#include "testing/in_process/scripted_device.h"

namespace numerix {
namespace {

constexpr std::uint8_t num_lock = key_flag::num_lock;
constexpr std::uint8_t extended_num_lock = key_flag::extended | key_flag::num_lock;

TEST(Traps, fire_only_on_an_exact_match_of_flags_and_scan_code_except_f1) {
    struct Case {
        const char* name;
        KeyPress press;
        std::vector<int> fired;
    };
    const Case cases[] = {
        {"Escape with NumLock on", {num_lock, scan_code::escape}, {15}},
        {"Escape with NumLock off", {0, scan_code::escape}, {}},
        {"Escape with NumLock and CapsLock on",
         {num_lock | key_flag::caps_lock, scan_code::escape},
         {}},
        {"Escape with shift", {num_lock | key_flag::left_shift, scan_code::escape}, {}},
        {"grey up arrow", {extended_num_lock, scan_code::up}, {16}},
        {"keypad up (not extended)", {num_lock, scan_code::up}, {17}},
        {"grey up with NumLock off", {key_flag::extended, scan_code::up}, {}},
        {"F1 plain", {0, scan_code::f1}, {1}},
        {"F1 with CapsLock and ctrl", {key_flag::caps_lock | key_flag::ctrl, scan_code::f1}, {1}},
        {"another key", {num_lock, scan_code::down}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Traps traps;
        std::vector<int> fired;
        traps.define(15, num_lock, scan_code::escape);
        traps.define(16, extended_num_lock, scan_code::up);
        traps.define(17, num_lock, scan_code::up);
        for (const int trap : {trap_f1, 15, 16, 17}) {
            traps.bind(trap, [&fired, trap] { fired.push_back(trap); });
            traps.enable(trap);
        }
        traps.press(c.press);
        traps.service();
        EXPECT_EQ(fired, c.fired);
        EXPECT_FALSE(traps.pending());
    }
}

TEST(Traps, a_disabled_trap_drops_presses_and_every_press_of_an_enabled_one_counts) {
    Traps traps;
    int runs = 0;
    traps.define(15, num_lock, scan_code::enter);
    traps.bind(15, [&] { ++runs; });

    traps.press({num_lock, scan_code::enter});
    traps.enable(15);
    traps.service();
    EXPECT_EQ(runs, 0);

    traps.press({num_lock, scan_code::enter});
    traps.press({num_lock, scan_code::enter});
    traps.press({num_lock, scan_code::enter});
    traps.service();
    EXPECT_EQ(runs, 3);

    // Presses kept during a hold go when the trap is disabled; enabling it again finds none.
    {
        const Traps::Hold hold{traps};
        traps.press({num_lock, scan_code::enter});
        traps.disable(15);
        traps.enable(15);
    }
    traps.service();
    EXPECT_EQ(runs, 3);
}

TEST(Traps, pending_presses_run_oldest_first_and_wait_out_a_hold) {
    Traps traps;
    std::string order;
    traps.define(15, num_lock, scan_code::enter);
    traps.define(16, num_lock, scan_code::escape);
    traps.bind(15, [&] { order += "E"; });
    traps.bind(16, [&] { order += "X"; });
    traps.enable(15);
    traps.enable(16);
    {
        const Traps::Hold outer(traps);
        const Traps::Hold inner(traps);
        traps.press({num_lock, scan_code::escape});
        traps.press({num_lock, scan_code::enter});
        traps.service();
        EXPECT_EQ(order, "");
        EXPECT_TRUE(traps.pending());
    }
    traps.service();
    EXPECT_EQ(order, "XE");
}

TEST(Traps, a_handler_that_ends_the_program_leaves_its_trap_usable) {
    Traps traps;
    int runs = 0;
    traps.define(15, num_lock, scan_code::escape);
    traps.bind(15, [&] {
        ++runs;
        throw ProgramEnd{};
    });
    traps.enable(15);
    traps.press({num_lock, scan_code::escape});
    EXPECT_THROW(traps.service(), ProgramEnd);
    traps.press({num_lock, scan_code::escape});
    EXPECT_THROW(traps.service(), ProgramEnd);
    EXPECT_EQ(runs, 2);
}

// Through System: the handler's own drawing services traps, yet the handler does not run inside
// itself; a press made meanwhile runs after it returns, and another trap may still run.
TEST(Traps, a_trap_is_held_while_its_handler_runs_but_its_presses_are_kept) {
    ScriptedDevice device;
    System system{device};
    int depth = 0;
    int deepest = 0;
    std::string log;
    system.traps().define(15, num_lock, scan_code::enter);
    system.traps().define(16, num_lock, scan_code::escape);
    system.traps().bind(15, [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        log += "E";
        if (log.size() == 1) {
            device.queue_key({num_lock, scan_code::enter});
            device.queue_key({num_lock, scan_code::escape});
            system.screen().plot({1, 1});  // a platform call: the keys are drained here
        }
        --depth;
    });
    system.traps().bind(16, [&] { log += "X"; });
    system.traps().enable(15);
    system.traps().enable(16);

    device.queue_key({num_lock, scan_code::enter});
    system.service();
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(log, "EXE");
}

// The character of a press that no enabled trap takes goes to the program that reads what is
// typed, in the order of the presses with the traps' own, and waits out a hold as they do.
TEST(Traps, characters_no_trap_takes_are_read_in_order_with_the_traps) {
    Traps traps;
    std::u32string events;  // a trap's run is written T, a character as itself
    traps.define(12, num_lock, scan_code::keypad_digits[1]);
    traps.bind(12, [&] { events += U'T'; });
    traps.enable(12);
    traps.define(13, num_lock, scan_code::escape);  // defined but left disabled
    traps.read_typed([&](char32_t character) { events += character; });
    {
        Traps::Hold hold{traps};
        traps.press(
            {num_lock | key_flag::left_shift, 2, U'1'});  // Shift and & on a French keyboard
        traps.press({num_lock, scan_code::keypad_digits[1], U'1'});  // keypad 1: its trap alone
        traps.press({num_lock, 13, U'+'});
        traps.press({num_lock, scan_code::escape, 0});     // typed nothing, taken by no trap
        traps.press({num_lock, scan_code::escape, U'x'});  // a disabled trap takes nothing
        traps.service();
        EXPECT_EQ(events, U"");
        EXPECT_TRUE(traps.pending());
    }
    traps.service();
    EXPECT_EQ(events, U"1T+x");
    EXPECT_FALSE(traps.pending());

    traps.press({num_lock, 3, U'2'});
    traps.read_typed({});  // no longer read: what waited goes
    traps.press({num_lock, 4, U'3'});
    traps.service();
    EXPECT_EQ(events, U"1T+x");
    EXPECT_FALSE(traps.pending());
}

}  // namespace
}  // namespace numerix
