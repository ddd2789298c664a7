#pragma once
// The entry state: everything entry keeps between the drawing of its screen, its input loop and
// its save. One EntryState lives for the whole run of the program; the trap handlers only queue
// commands on it.

#include <array>

#include "toolkit/command_queue.h"
#include "toolkit/digits.h"
#include "toolkit/mouse.h"

namespace numerix {

constexpr int digit_cell_count = 3;
constexpr int value_slot_count = 6;

// What a key or a button asks of entry. The trap handlers and the buttons only queue commands;
// entry carries them out after every reading of the mouse, at a button's release (while it is
// still drawn sunken) and at the end of a save, so that nothing is drawn in the middle of
// another drawing.
struct EntryCommand {
    enum class Kind { pick_value, type_digit, enter, escape, encore };
    Kind kind = Kind::enter;
    int number = 0;  // pick_value: the value; type_digit: the digit
};

struct EntryState {
    // digits[0] is digit 1. A digit and what its cell shows may differ: after each set-up digit 1
    // is 1 while its cell is empty, and digits 2 and 3 keep what was last typed there.
    std::array<int, digit_cell_count> digits{};
    std::array<bool, digit_cell_count> cell_filled{};
    // values[1] to values[6] are value slots 1 to 6 (0 = empty); values[1] to values[11] are saved
    // as value 1 to value 11 of the Record, so values[7] onwards stay 0.
    std::array<int, 12> values{};
    int selected_value = 0;  // value button last released over, waiting to be placed; 0 = none
    int pending_digit = 0;
    bool digit_pending = false;
    int last_slot = 0;  // the value slot (1 to 6) filled most recently
    bool entrer_enabled = false;
    bool done = false;  // ends the input loop at the end of a pass
    int record_number = 0;
    bool awaiting_encore = false;  // the saved state, until "Encore"
    MouseState mouse;
    CommandQueue<EntryCommand> commands;
    DigitColours colours;
};

}  // namespace numerix
