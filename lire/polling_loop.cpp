#include <algorithm>
#include <iterator>
#include <optional>

#include "lire_buttons.h"
#include "lire_state.h"
#include "screen.h"
#include "toolkit/glyphs.h"
#include "toolkit/press_tracking.h"

namespace numerix {

using namespace lire_screen;

namespace {

// Counting-loop delays of the arrow buttons' auto-repeat, one count a microsecond.
constexpr double first_repeat_delay_counts = 700000;
constexpr double repeat_delay_counts = 60000;

bool record_is_open(const LireState& state) {
    return state.record_open_flag;
}
bool has_records(const LireState& state) {
    return state.highest_number != 0;
}

// A button's command is carried out at its release, while it is still drawn sunken.
void give(LireState& state, LireCommand command) {
    state.commands.push(command);
    carry_out_commands(state);
}

TrackedButton tracked(LireState& state, const LireButton& button) {
    return tracked_button(button, state, [&state](LireCommand command) { give(state, command); });
}

// The press-tracking redraw of one state, the pointer hidden meanwhile.
void redraw(LireState& state, const LireButton& button, bool sunken) {
    redraw_tracked_button(state.system, LabelRule::indented, tracked(state, button), sunken);
}

constexpr Colour brown = Colour::brown;
constexpr Colour blue = Colour::blue;

using Condition = LireButton::Condition;

// A row tracked in one look, where the pointer is inside strictly within the frame, so that the
// outline is outside.
constexpr LireButton lire_button(Rect frame, ButtonLook start_up_look, LabelGlyph start_up_label,
                                 Condition enabling_condition, ButtonLook sunken_look,
                                 ButtonLook raised_look, LabelGlyph label, LireCommand command) {
    LireButton button{};
    button.frame = frame;
    button.hit_rectangle = inside_outline(frame);
    button.sunken_look = sunken_look;
    button.raised_look = raised_look;
    button.label = label;
    button.enabling_condition = enabling_condition;
    button.command = command;
    button.start_up_look = start_up_look;
    button.start_up_label = start_up_label;
    return button;
}

// A button drawn in one look from the start-up screen on, its label included.
constexpr LireButton plain_button(Rect frame, ButtonLook look, LabelGlyph label,
                                  Condition extra_condition, LireCommand command,
                                  bool auto_repeat = false) {
    LireButton button = lire_button(frame, look, label, nullptr, look, look, label, command);
    button.extra_condition = extra_condition;
    button.auto_repeat = auto_repeat;
    return button;
}

constexpr LireButton buttons[] = {
    // Dark grey until a record is shown, then red.
    lire_button(question_mark_frame, {blue, Colour::dark_grey}, question_mark_glyph, record_is_open,
                {blue, Colour::red}, {blue, Colour::red}, question_mark_glyph,
                LireCommand::calculation),
    plain_button(next_frame, {brown, Colour::green}, next_label, nullptr, LireCommand::next, true),
    plain_button(previous_frame, {brown, Colour::green}, previous_label, nullptr,
                 LireCommand::previous, true),
    plain_button(renumber_frame, {brown, Colour::yellow}, c_label_glyph, has_records,
                 LireCommand::renumber),
    plain_button(effacer_frame, {brown, Colour::yellow}, word_glyph_effacer, has_records,
                 LireCommand::erase),
    plain_button(ouvrir_frame, {brown, Colour::yellow}, word_glyph_ouvrir, has_records,
                 LireCommand::open),
    lire_button(retour_frame, {blue, Colour::cyan}, word_glyph_retour, nullptr,
                {blue, Colour::light_cyan}, {blue, Colour::cyan}, word_glyph_retour,
                LireCommand::leave),
    // No label until the browser restart draws it, dark grey; usable once a record is shown.
    lire_button(jouer_frame, {blue, Colour::dark_grey}, nullptr, record_is_open,
                {blue, Colour::light_cyan}, {blue, Colour::cyan}, jouer_label, LireCommand::play),
};

bool pressed_inside(const MouseState& mouse, const LireButton& button) {
    return is_down(mouse, mouse_button::left) && button.hit_rectangle.contains(mouse.position);
}

// One step at the press, one after the first delay, then one per repeat delay while the pointer
// stays inside; moving out pauses the stepping, releasing ends it.
void auto_repeat(LireState& state, const LireButton& button) {
    System& system = state.system;
    redraw(state, button, true);
    give(state, button.command);
    // An arrow key steps at once, also while the button is held.
    const auto keys_meanwhile = [&state] { carry_out_commands(state); };
    system.delay_counts(first_repeat_delay_counts, keys_meanwhile);
    hold_until_release(system, state.mouse, mouse_button::left, [&](const MouseState& now) {
        carry_out_commands(state);
        if (!is_down(now, mouse_button::left)) {
            return;
        }
        if (button.hit_rectangle.contains(now.position)) {
            give(state, button.command);
        }
        system.delay_counts(repeat_delay_counts, keys_meanwhile);
    });
    redraw(state, button, false);
}

void track(LireState& state, const LireButton& button) {
    if (!button.auto_repeat) {
        press_tracking(state.system, LabelRule::indented, state.mouse, tracked(state, button),
                       [&state] { carry_out_commands(state); });
    } else if (pressed_inside(state.mouse, button)) {
        auto_repeat(state, button);
    }
}

void print_current_number(LireState& state) {
    Canvas& canvas = state.system.screen();
    hide_pointer(state.system);
    canvas.set_colour(Colour::cyan);
    canvas.text_position(number_row, number_column);
    canvas.print("fichier n°");
    canvas.print_padded(state.current_number);
    canvas.print(" ", true);
    show_pointer(state.system);
}

// The button that gives `command`.
const LireButton& button_giving(LireCommand command) {
    return *std::find_if(std::begin(buttons), std::end(buttons),
                         [command](const LireButton& button) { return button.command == command; });
}

// Renumbering and delete work with the button already raised and the pointer hidden; the
// browser restart shows the pointer again after renumbering.
void carry_out(LireState& state, LireCommand command) {
    switch (command) {
        case LireCommand::calculation:
            calculation_handler(state);
            break;
        case LireCommand::next:
            next(state);
            break;
        case LireCommand::previous:
            previous(state);
            break;
        case LireCommand::renumber:
            hide_pointer(state.system);
            redraw(state, button_giving(command), false);
            renumber(state);
            break;
        case LireCommand::erase:
            hide_pointer(state.system);
            redraw(state, button_giving(command), false);
            delete_record(state);
            show_pointer(state.system);
            break;
        case LireCommand::open:
            redraw(state, button_giving(command), false);
            show_handler(state);
            break;
        case LireCommand::show:
            show_handler(state);
            break;
        case LireCommand::leave:
            // Leaving hides the pointer once more than it is shown, so it stays hidden to the end.
            escape_handler(state);
            break;
        case LireCommand::play:
            jouer_command(state);
            break;
    }
}

}  // namespace

void carry_out_commands(LireState& state) {
    state.system.service();
    while (const std::optional<LireCommand> command = state.commands.take()) {
        carry_out(state, *command);
    }
}

std::span<const LireButton> lire_buttons() {
    return buttons;
}

LoopEnd polling_loop(LireState& state) {
    while (true) {
        state.mouse = mouse_status(state.system);
        carry_out_commands(state);
        for (const LireButton& button : lire_buttons()) {
            if (button.enabled(state)) {
                track(state, button);
            }
            if (state.restart_flag) {
                state.restart_flag = false;
                return LoopEnd::restart;
            }
        }
        if (state.exit_flag) {
            return LoopEnd::exit;
        }
    }
}

void next(LireState& state) {
    int& current = state.current_number;
    current += 1;
    if (current > state.highest_number) {
        current = 1;
    }
    if (current == 0) {
        current = 1;
    }
    if (state.highest_number == 0) {
        current = 0;
    }
    print_current_number(state);
}

void previous(LireState& state) {
    int& current = state.current_number;
    current -= 1;
    if (current == -1) {
        current = 0;
    }
    if (current == 0) {
        current = state.highest_number;
    }
    print_current_number(state);
}

void escape_handler(LireState& state) {
    state.exit_flag = true;
    hide_pointer(state.system);
}

void end_of_program(LireState& state) {
    Canvas& canvas = state.system.screen();
    state.exit_flag = false;
    disable_key_traps(state);
    canvas.filled_box(left_panel, Colour::dark_grey);
    // The button panel but its top ten rows.
    canvas.filled_box({button_panel.left, 48, button_panel.right, button_panel.bottom},
                      Colour::dark_grey);
    draw_closing_picture(canvas);
    ruled_message_panel(canvas);
    state.system.end();
}

}  // namespace numerix
