// The display's emulated keyboard: its locks and the flags every other key carries.

#include <gtest/gtest.h>

#include "display/keyboard.h"

namespace numerix {
namespace {

// The flags are sums that the table lets one work out: 32 for NumLock, 64 for CapsLock, 128 for an
// extended key, 2 for left shift. Grey up at start is thus 32 + 128 = 160, and Escape with both
// locks on is 32 + 64 = 96. Right shift, ctrl and alt together add 13, giving 45.
TEST(EmulatedKeyboard, starts_with_numlock_on_and_its_lock_keys_toggle_the_flags_of_the_others) {
    constexpr PcKey escape{scan_code::escape, false};
    // The second member marks an extended key. It is part of the key's identity: NumLock's code
    // with true is an ordinary key that toggles nothing.
    constexpr PcKey up{scan_code::up, true};
    constexpr PcKey num_lock{scan_code::num_lock, false};
    constexpr PcKey caps_lock{scan_code::caps_lock, false};
    struct Step {
        const char* what;
        PcKey key;
        HeldModifiers held;
        std::optional<KeyPress> sent;
    };
    // One keyboard through the whole table: each lock key changes what follows it.
    const Step steps[] = {
        {"Escape at start", escape, {}, KeyPress{32, 1}},
        {"grey up at start", up, {}, KeyPress{160, 72}},
        {"left shift held", escape, {.left_shift = true}, KeyPress{34, 1}},
        {"right shift, ctrl and alt held",
         escape,
         {.right_shift = true, .ctrl = true, .alt = true},
         KeyPress{45, 1}},
        {"NumLock itself reaches no program", num_lock, {}, std::nullopt},
        {"Escape with NumLock off", escape, {}, KeyPress{0, 1}},
        {"grey up with NumLock off", up, {}, KeyPress{128, 72}},
        {"CapsLock itself reaches no program", caps_lock, {}, std::nullopt},
        {"Escape with CapsLock on", escape, {}, KeyPress{64, 1}},
        {"NumLock on again", num_lock, {.left_shift = true}, std::nullopt},
        {"Escape with both locks on", escape, {}, KeyPress{96, 1}},
        {"CapsLock off again", caps_lock, {}, std::nullopt},
        {"back as at start", escape, {}, KeyPress{32, 1}},
        {"an extended key of NumLock's code is another key",
         {scan_code::num_lock, true},
         {},
         KeyPress{160, scan_code::num_lock}},
        {"that key left the locks alone", escape, {}, KeyPress{32, 1}},
    };
    EmulatedKeyboard keyboard;
    for (const Step& step : steps) {
        // An empty result is the expected one for a lock key. The order of the steps matters,
        // since a lock left wrong by one step makes later ones fail too.
        EXPECT_EQ(keyboard.press(step.key, step.held), step.sent) << step.what;
    }
}

}  // namespace
}  // namespace numerix
