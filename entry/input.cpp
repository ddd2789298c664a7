#include <algorithm>

#include "entry.h"
#include "layout.h"
#include "toolkit/press_tracking.h"

namespace numerix {

namespace {

bool six_values_placed(const EntryState& state) {
    return std::all_of(state.values.begin() + 1, state.values.begin() + 1 + value_slot_count,
                       [](int value) { return value != 0; });
}

bool three_digits_typed(const EntryState& state) {
    return std::all_of(state.cell_filled.begin(), state.cell_filled.end(),
                       [](bool filled) { return filled; });
}

// What "Entrer" and the Enter keys accept alike: the draw as the screen shows it. The digits kept
// from the set-up and the previous entry are no part of it, since no cell shows them.
bool entry_complete(const EntryState& state) {
    return six_values_placed(state) && three_digits_typed(state);
}

bool inside(Rect area, const MouseState& mouse) {
    return area.contains(mouse.position);
}

// A reading of the mouse at the top of a pass, then what the keys asked for meanwhile.
void read_mouse(System& system, EntryState& state) {
    state.mouse = mouse_status(system);
    carry_out_commands(system, state);
}

// A button's command is carried out at its release, while it is still drawn sunken.
void give(System& system, EntryState& state, EntryCommand command) {
    state.commands.push(command);
    carry_out_commands(system, state);
}

// A button the loop skips while its enabling condition is false.
void track(System& system, EntryState& state, const LayoutElement& element) {
    if (!element.button.enabled(state)) {
        return;
    }
    press_tracking(
        system, LabelRule::centred, state.mouse,
        tracked_button(element.button, state,
                       [&system, &state](EntryCommand command) { give(system, state, command); }),
        [&system, &state] { carry_out_commands(system, state); });
}

// The value buttons, then the digit keys, in the order of the layout.
void track_value_buttons_and_digit_keys(System& system, EntryState& state) {
    for (const LayoutElement& element : layout) {
        if (element.role == Role::value_button || element.role == Role::digit_key) {
            track(system, state, element);
        }
    }
}

// The number cannot begin with 0, so a 0 typed while cell 1 is empty is dropped; a digit typed
// with all three cells filled is dropped too.
void place_typed_digit(System& system, EntryState& state) {
    if (!state.digit_pending) {
        return;
    }
    state.digit_pending = false;
    hide_pointer(system);
    const auto empty = std::find(state.cell_filled.begin(), state.cell_filled.end(), false);
    const bool refused = empty == state.cell_filled.begin() && state.pending_digit == 0;
    if (empty != state.cell_filled.end() && !refused) {
        const auto cell = static_cast<std::size_t>(empty - state.cell_filled.begin());
        state.digits[cell] = state.pending_digit;
        state.cell_filled[cell] = true;
        draw_digit_in_cell(system.screen(), static_cast<int>(cell) + 1, state.pending_digit,
                           state.colours);
    }
    show_pointer(system);
}

void grey_entrer(Canvas& canvas) {
    recolour_word(canvas, Role::entrer_button, Colour::light_grey);
}

// A right press in a cell clears it when the right button comes up over the same cell.
void clear_digit_cells(System& system, EntryState& state) {
    for (std::size_t cell = 0; cell < digit_cells.size(); ++cell) {
        const Rect interior = digit_cells[cell].interior;
        if (!is_down(state.mouse, mouse_button::right) || !inside(interior, state.mouse)) {
            continue;
        }
        hold_until_release(system, state.mouse, mouse_button::right, [&](const MouseState& now) {
            carry_out_commands(system, state);
            if (!is_down(now, mouse_button::right) && inside(interior, now)) {
                hide_pointer(system);
                system.screen().filled_box(interior, Colour::black);
                grey_entrer(system.screen());
                state.digits[cell] = 0;
                state.cell_filled[cell] = false;
                show_pointer(system);
            }
        });
    }
}

// With all six slots occupied the value is dropped and the slot filled last is drawn again.
void place_selected_value(System& system, EntryState& state) {
    if (state.selected_value == 0) {
        return;
    }
    const auto slots = state.values.begin() + 1;
    const auto empty = std::find(slots, slots + value_slot_count, 0);
    if (empty != slots + value_slot_count) {
        *empty = state.selected_value;
        state.last_slot = static_cast<int>(empty - state.values.begin());
    }
    draw_value_in_slot(system.screen(), state.last_slot,
                       state.values[static_cast<std::size_t>(state.last_slot)], state.colours);
    state.selected_value = 0;
}

// A right press anywhere in the band clears the slot over which the right button comes up,
// whichever slot it went down over; a release between two slots clears nothing.
void clear_value_slots(System& system, EntryState& state) {
    if (!is_down(state.mouse, mouse_button::right) || !inside(value_slot_band, state.mouse)) {
        return;
    }
    hold_until_release(system, state.mouse, mouse_button::right, [&](const MouseState& now) {
        carry_out_commands(system, state);
        for (std::size_t slot = 0; slot < value_slots.size(); ++slot) {
            const ValueSlot& place = value_slots[slot];
            if (!is_down(now, mouse_button::right) && inside(place.hit, now)) {
                hide_pointer(system);
                system.screen().filled_box(place.clear, Colour::dark_grey);
                grey_entrer(system.screen());
                state.values[slot + 1] = 0;
                show_pointer(system);
            }
        }
    });
}

// "Entrer" is usable, and white, while six values and three typed digits are present. The word
// is drawn white when it becomes usable: it stays white until a clear greys it, which also
// makes it unusable, so drawing it again on every pass would only keep the display busy.
void enable_entrer(System& system, EntryState& state) {
    const bool was_enabled = state.entrer_enabled;
    state.entrer_enabled = entry_complete(state);
    if (state.entrer_enabled && !was_enabled) {
        recolour_word(system.screen(), Role::entrer_button, Colour::white);
    }
}

// One pass: read the mouse once, try every button against that reading, then act on what it
// left to do.
void input_pass(System& system, EntryState& state) {
    read_mouse(system, state);
    track_value_buttons_and_digit_keys(system, state);
    place_typed_digit(system, state);
    clear_digit_cells(system, state);
    place_selected_value(system, state);
    clear_value_slots(system, state);
    enable_entrer(system, state);
    track(system, state, layout_element(Role::entrer_button));
}

}  // namespace

void input_loop(System& system, EntryState& state) {
    for (;;) {
        input_pass(system, state);
        if (state.done && entry_complete(state)) {
            return;
        }
        // An Enter that came while a slot or a cell was being cleared in the same pass would save
        // a draw with an empty slot or a digit the screen no longer shows: it counts for no more
        // than an Enter with five values.
        state.done = false;
    }
}

void carry_out_commands(System& system, EntryState& state) {
    using Kind = EntryCommand::Kind;
    system.service();
    while (const std::optional<EntryCommand> command = state.commands.take()) {
        switch (command->kind) {
            case Kind::pick_value:
                state.selected_value = command->number;
                break;
            case Kind::type_digit:
                state.pending_digit = command->number;
                state.digit_pending = true;
                break;
            case Kind::enter:
                enter_handler(system, state);
                break;
            case Kind::encore:
                new_entry(system, state);
                break;
            case Kind::escape:
                escape_handler(system);
        }
    }
}

void enter_handler(System& system, EntryState& state) {
    if (!entry_complete(state)) {
        system.tone(refusal_tone_hz, refusal_tone_ticks);
        return;
    }
    state.done = true;
}

void escape_handler(System& system) {
    for (const int trap : {trap_keypad_enter, trap_enter, trap_escape}) {
        system.traps().disable(trap);
    }
    hide_pointer(system);
    for (const LayoutElement& element : layout) {
        if (element.cyan_at_end) {
            draw_panel_word(system.screen(), element, Colour::cyan);
        }
    }
    system.end();
}

void saved_state(System& system, EntryState& state) {
    Canvas& canvas = system.screen();
    hide_pointer(system);
    grey_entrer(canvas);
    recolour_word(canvas, Role::encore_button, Colour::white);
    recolour_word(canvas, Role::fin_button, Colour::white);
    show_pointer(system);

    state.awaiting_encore = true;
    while (state.awaiting_encore) {
        read_mouse(system, state);
        track(system, state, layout_element(Role::encore_button));
        if (state.awaiting_encore) {
            track(system, state, layout_element(Role::fin_button));
        }
    }
}

void new_entry(System& system, EntryState& state) {
    hide_pointer(system);
    state.values = {};
    system.screen().filled_box(tile_row, Colour::dark_grey);
    state.done = false;
    state.awaiting_encore = false;
}

}  // namespace numerix
