#include <algorithm>

#include "entry.h"
#include "layout.h"

namespace numerix {

namespace {

Record composed_record(const EntryState& state) {
    Record record;
    record.digits = state.digits;
    std::copy(state.values.begin() + 1, state.values.end(), record.values.begin());
    return record;
}

void confirm(Canvas& canvas, int record_number) {
    const Rect box = layout_element(Role::message_box).area;
    // The dark-grey frame drawn here stays after "Encore": a set-up refills only the interior.
    canvas.filled_box(box.grown(1), Colour::dark_grey);
    canvas.filled_box(box, Colour::black);
    canvas.text_position(20, 63);
    canvas.print("enregistré", true);
    canvas.text_position(23, 62);
    canvas.print("fichier n°");
    canvas.print_padded(record_number, true);
}

}  // namespace

void save_record(System& system, DataSet& data_set, EntryState& state) {
    system.screen().set_colour(Colour::cyan);
    std::optional<int> number;
    {
        // Escape and the Enter keys wait until the Record is whole in "chi.dat" and its number
        // is gone from "fisup.dat".
        const Traps::Hold hold{system.traps()};
        number = system.check(data_set.save_new(composed_record(state)));
    }
    // A key pressed during the save acts now, the save complete: Escape ends the program here.
    carry_out_commands(system, state);
    if (!number) {
        system.tone(refusal_tone_hz, refusal_tone_ticks);
        system.end();
    }
    state.record_number = *number;
    confirm(system.screen(), state.record_number);
    system.traps().disable(trap_keypad_enter);
    system.traps().disable(trap_enter);
}

}  // namespace numerix
