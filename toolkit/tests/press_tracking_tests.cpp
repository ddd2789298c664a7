/*
 * Plays scripted mouse readings to press_tracking and checks when the button's action runs and how
 * the button looks during and after it. The fixture holds the device, the system and one button; a
 * test takes the first reading itself, queues those that follow, then calls press_tracking, which
 * polls them until the left button is up. The colour of one edge pixel tells whether the button is
 * drawn raised or sunken, and the pointer counter whether hides and shows balance.
 */
#include "toolkit/press_tracking.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "testing/in_process/scripted_device.h"

namespace numerix {
namespace {

constexpr Rect frame = button_frame(100, 100, 46, 24);
// Both corners count, so this is 46 by 24 pixels, columns 101 to 146 and rows 101 to 124, starting
// one pixel in from (100, 100).
constexpr Rect hit{101, 101, 146, 124};
constexpr Point inside{120, 110};
constexpr Point outside{200, 200};
// The top-left edge pixel: light grey while raised, black while sunken.
constexpr Point edge{101, 101};

constexpr MouseState left_at(Point p) {
    return {mouse_button::left, p};
}
constexpr MouseState up_at(Point p) {
    return {0, p};
}

// The device comes first because the system is built on it, and the default action reads the
// device's page through `this`.
struct PressTrackingTest : ::testing::Test {
    ScriptedDevice device;
    System system{device};
    int actions = 0;
    std::vector<std::uint8_t> edge_during_action;
    TrackedButton button{
        .frame = frame,
        .sunken_look = {Colour::dark_grey, Colour::white},
        .raised_look = {Colour::dark_grey, Colour::light_grey},
        .hit_rectangle = hit,
        .label = [](Canvas& canvas) { canvas.plot_step(1, 1); },
        .extra_condition = {},
        .action =
            [this] {
                ++actions;
                edge_during_action.push_back(device.page().at(edge));
            },
    };

    // Brings the pointer counter to 0, so a hide without its show would leave it below 0 at the
    // end of a test.
    PressTrackingTest() { system.show_pointer(); }

    // The loop's reading, taken as the polling loops take it.
    MouseState reading(MouseState state) {
        device.queue_mouse(state);
        return mouse_status(system);
    }
};

TEST_F(PressTrackingTest, acts_once_on_a_release_inside_and_only_then) {
    struct Case {
        std::string_view name;
        std::vector<MouseState> after_press;
        int actions;
    };
    // In the last case the left button goes up while the right one stays down; that still counts
    // as the release, and the action runs.
    const Case cases[] = {
        {"release inside", {left_at(inside), up_at(inside)}, 1},
        {"release at once", {up_at(inside)}, 1},
        {"drag out and release", {left_at(outside), up_at(outside)}, 0},
        {"out and back in", {left_at(outside), left_at(inside), up_at(inside)}, 1},
        {"in, out, release outside", {left_at(inside), left_at(outside), up_at(outside)}, 0},
        {"right button joins, release inside",
         {{mouse_button::left | mouse_button::right, inside}, {mouse_button::right, inside}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the count starts again for each.
        actions = 0;
        MouseState mouse = reading(left_at(inside));
        for (MouseState state : c.after_press) {
            device.queue_mouse(state);
        }
        // The result is true even where no action runs: it says that the press was taken up, not
        // that it succeeded.
        EXPECT_TRUE(press_tracking(system, LabelRule::centred, mouse, button));
        EXPECT_EQ(actions, c.actions);
        EXPECT_TRUE(device.script_done());
        // `mouse` is updated by the call, so the caller is left with the release and does not see
        // the old press again.
        EXPECT_FALSE(is_down(mouse, mouse_button::left));
        EXPECT_EQ(device.page().at(edge), index_of(Colour::light_grey)) << "raised again";
        EXPECT_EQ(device.pointer_counter, 0) << "every hide has its show";
    }
}

TEST_F(PressTrackingTest, a_press_begun_elsewhere_and_dragged_on_acts) {
    MouseState mouse = reading(left_at(outside));
    // Nothing is queued, so the call has to turn the press down from the reading it was given. The
    // loop's next reading, with the button still held but now inside, starts the tracking.
    EXPECT_FALSE(press_tracking(system, LabelRule::centred, mouse, button));

    mouse = reading(left_at(inside));
    device.queue_mouse(up_at(inside));
    EXPECT_TRUE(press_tracking(system, LabelRule::centred, mouse, button));
    EXPECT_EQ(actions, 1);
}

TEST_F(PressTrackingTest, the_right_button_alone_never_acts) {
    MouseState mouse = reading({mouse_button::right, inside});
    EXPECT_FALSE(press_tracking(system, LabelRule::centred, mouse, button));
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(device.page().at(edge), 0) << "nothing drawn";
}

TEST_F(PressTrackingTest, the_action_runs_while_the_button_is_drawn_sunken) {
    MouseState mouse = reading(left_at(inside));
    device.queue_mouse(up_at(inside));
    // These expectations run in the middle of press_tracking; the count of 1 checked afterwards
    // proves that they ran at all.
    button.action = [&] {
        ++actions;
        EXPECT_EQ(device.page().at(edge), index_of(Colour::black));
        // The label was drawn from the sunken label point, in the sunken ink.
        const Point label = label_point(LabelRule::centred, frame, true) + Point{1, 1};
        EXPECT_EQ(device.page().at(label), index_of(Colour::white));
        EXPECT_EQ(device.pointer_counter, 0) << "the pointer is shown again";
    };
    EXPECT_TRUE(press_tracking(system, LabelRule::centred, mouse, button));
    EXPECT_EQ(actions, 1);
    const Point raised_label = label_point(LabelRule::centred, frame, false) + Point{1, 1};
    EXPECT_EQ(device.page().at(raised_label), index_of(Colour::light_grey));
}

TEST_F(PressTrackingTest, a_false_extra_condition_at_the_release_cancels) {
    bool allowed = false;
    button.extra_condition = [&] { return allowed; };
    // Both rounds take up the press and return true, so a total of one action shows that only the
    // round with the condition met has acted.
    for (bool condition : {false, true}) {
        allowed = condition;
        MouseState mouse = reading(left_at(inside));
        device.queue_mouse(up_at(inside));
        EXPECT_TRUE(press_tracking(system, LabelRule::indented, mouse, button));
    }
    EXPECT_EQ(actions, 1);
}

TEST_F(PressTrackingTest, a_trap_that_ends_the_program_leaves_the_button_sunken) {
    constexpr int escape_trap = 18;
    system.traps().define(escape_trap, key_flag::num_lock, scan_code::escape);
    system.traps().bind(escape_trap, [] { throw ProgramEnd{}; });
    system.traps().enable(escape_trap);
    MouseState mouse = reading(left_at(inside));
    device.queue_key({key_flag::num_lock, scan_code::escape});
    // Without the trap, this hold and release inside would complete the press and run the action.
    // The count staying at 0 and the black edge show that the exception left before either the
    // action or the raised redraw.
    device.queue_mouse(left_at(inside));
    device.queue_mouse(up_at(inside));
    EXPECT_THROW(press_tracking(system, LabelRule::centred, mouse, button), ProgramEnd);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(device.page().at(edge), index_of(Colour::black));
}

}  // namespace
}  // namespace numerix
