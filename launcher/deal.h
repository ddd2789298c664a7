#pragma once
// `numerix draw`: new draws dealt from the cards of the game, each saved as entry saves one.

#include <filesystem>
#include <iosfwd>

#include "launcher.h"

namespace numerix {

// Deals `order.count` draws and saves each in the data set of `folder` under the number entry
// would give it, saying so on `out`; problems go to standard error. Returns the launcher's exit
// status: 1 when a file fails or when the numbers run out (999 records) before all are saved,
// and then nothing more is saved.
int deal_puzzles(const std::filesystem::path& folder, const DealOrder& order, std::ostream& out);

}  // namespace numerix
