#pragma once
// "affiche.exe": shows the draw that lire handed over in "ch.dat", over lire's screen. In mode 1
// lire has cleared the record area to dark grey and ruled the message panel; in mode 2 (the same
// record asked for again) it has cleared nothing, and the draw is simply drawn again.

#include <filesystem>

#include "hand_over.h"
#include "runtime/system.h"

namespace numerix {

// The target in large digits in three cells and the six values on value tiles, inside the
// record area.
void draw_record_picture(Canvas& canvas, const Puzzle& puzzle);

// The target and the values as text in the message panel's rows.
void write_puzzle_in_panel(Canvas& canvas, const Puzzle& puzzle);

// The whole program, with "ch.dat" read from `folder`.
void affiche(System& system, const std::filesystem::path& folder);

}  // namespace numerix
