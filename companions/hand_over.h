#pragma once
// What "affiche.exe" and "calcul.exe" take from "ch.dat": the handed-over Record as a draw.

#include <filesystem>
#include <string_view>

#include "data/data_set.h"
#include "platform/result.h"
#include "runtime/system.h"
#include "solver/solver.h"

namespace numerix {

// The draw of a handed-over Record: values 1 to 6, and its three digits read as one number.
// A Record whose values are not six of the game's, whose digits are not digits or whose mode is
// neither 1 nor 2 was not written by lire: that is an error naming "ch.dat".
Result<Puzzle> puzzle_of(const HandOver& hand_over);

// The draw of "ch.dat" in `folder`, read and checked.
Result<Puzzle> read_handed_puzzle(const std::filesystem::path& folder);

// The same for a program that cannot go on without it: a missing or unusable "ch.dat" ends
// `program` with the report in the message panel ("fichier ch.dat", "introuvable" or
// "illisible").
Puzzle handed_puzzle_or_stop(System& system, std::string_view program,
                             const std::filesystem::path& folder);

}  // namespace numerix
