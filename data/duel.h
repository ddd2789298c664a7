#pragma once
// A duel: two players on one dealt draw against one clock, each on a screen of their own. What
// both players' programs and the session that referees them must agree on: who won a round,
// the names the players go by, the duel's id in their score lines, and the tally.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/duel_channel.h"

namespace numerix {

enum class DuelWinner { first, second, neither };

// The closer result wins; on a tie, fewer steps; then less time (the seconds the clock counted
// down); else neither ("égalité"). The points play no part.
DuelWinner duel_winner(int target, const DuelRoundResult& first, const DuelRoundResult& second);

// A player's name: 1 to 12 characters of UTF-8, no comma (it is a field of a score line) and no
// control character. What is wrong with `name`, or nothing.
constexpr std::size_t longest_player_name = 12;
std::optional<std::string> player_name_fault(std::string_view name);

// A duel's id, the same in every score line of the duel: 1 to 32 letters, digits and '-'.
constexpr std::size_t longest_duel_id = 32;
bool is_duel_id(std::string_view id);

// The rounds each player has won, as the end screen and the session say them:
// "Joueur 1 : 3, Joueur 2 : 2".
std::string duel_tally_text(const std::array<std::string, 2>& names,
                            const std::array<int, 2>& wins);

}  // namespace numerix
