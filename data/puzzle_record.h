#pragma once
// A Record and the draw it holds, both ways: the one place where a Record is checked as a draw
// of the game, so every program that refuses one says the same of it.

#include <string>
#include <string_view>

#include "platform/result.h"
#include "record.h"
#include "solver/puzzle.h"

namespace numerix {

// The draw `record` holds: values 1 to 6, and its three digits read as one number. A Record
// whose values are not six of the game's, or whose digits are not digits, holds none: the error
// names the `file` and the `operation` the caller was at ("chi.dat", "cannot play record 4") and
// says what is wrong ("value 6 is 12, not one of 1 to 10, 25, 50, 75 and 100").
Result<Puzzle> puzzle_of(const Record& record, std::string_view file, std::string_view operation);

// The Record of a draw of six values and a target of 0 to 999, as entry composes it: the values,
// the target's three digits, the rest 0 (its number is given when it is saved).
Record record_of(const Puzzle& puzzle);

}  // namespace numerix
