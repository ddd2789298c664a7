#pragma once
// The line a player of the day's draw shares: how near, in how many steps and seconds, for how
// many points, and none of the steps themselves.
//
//     NUMERIX 2026-12-25 : 357 en 3 étapes, 21 s, 10 points
//     NUMERIX 2026-12-25 : à 4 près en 3 étapes, 21 s, 5 points

#include <string>

#include "scores.h"

namespace numerix {

// The line of a round of the day's draw (a line with Played::daily), in UTF-8.
std::string share_line(const ScoreLine& line);

}  // namespace numerix
