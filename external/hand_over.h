#pragma once
// What "affiche.exe" and "calcul.exe" take from "ch.dat": the handed-over Record as a draw.

#include <filesystem>

#include "data/data_set.h"
#include "platform/result.h"
#include "solver.h"

namespace numerix {

// The values a draw is dealt from.
bool is_game_value(int value);

// The draw of a handed-over Record: values 1 to 6, and its three digits read as one number.
// A Record whose values are not six of the game's, whose digits are not digits or whose mode is
// neither 1 nor 2 was not written by lire: that is an error naming "ch.dat".
Result<Draw> draw_of(const HandOver& hand_over);

// "ch.dat" read and checked.
struct HandedDraw {
    HandOver hand_over;
    Draw draw;
};
Result<HandedDraw> read_handed_draw(const std::filesystem::path& folder);

}  // namespace numerix
