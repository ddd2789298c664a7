// A duel's rules shared by both players' programs and the session: the winner of a round, the
// players' names, the duel's id and the tally.

#include "data/duel.h"

#include <gtest/gtest.h>

#include <string>

namespace numerix {
namespace {

// A result lists the number reached, the steps and the time. Distance counts on either side of the
// target: against 500, 503 beats 496 (3 away against 4), while 505 and 495 tie at 5 and the fewer
// steps decide.
TEST(Duel, the_winner_is_the_closer_then_fewer_steps_then_less_time_else_neither) {
    constexpr int target = 500;
    const struct {
        const char* what;
        DuelRoundResult first;
        DuelRoundResult second;
        DuelWinner winner;
    } cases[] = {
        {"closer, though slower and in more steps", {498, 5, 40}, {510, 2, 10}, DuelWinner::first},
        {"closer from above than the other from below",
         {503, 3, 20},
         {496, 3, 20},
         DuelWinner::first},
        {"exact against one away", {501, 1, 1}, {500, 5, 44}, DuelWinner::second},
        {"as close, one above and one below, in fewer steps",
         {505, 4, 10},
         {495, 3, 30},
         DuelWinner::second},
        {"as close in as many steps, in less time", {500, 3, 12}, {500, 3, 11}, DuelWinner::second},
        {"as close in as many steps, in less time, first",
         {490, 2, 7},
         {490, 2, 8},
         DuelWinner::first},
        {"as close, as many steps, as much time", {497, 4, 30}, {503, 4, 30}, DuelWinner::neither},
        {"the same in every way", {500, 2, 9}, {500, 2, 9}, DuelWinner::neither},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(duel_winner(target, c.first, c.second), c.winner);
        // Swapping the players must swap the winner and leave a draw a draw, so that both players'
        // programs agree whichever result they pass first.
        const DuelWinner swapped = c.winner == DuelWinner::first    ? DuelWinner::second
                                   : c.winner == DuelWinner::second ? DuelWinner::first
                                                                    : DuelWinner::neither;
        EXPECT_EQ(duel_winner(target, c.second, c.first), swapped) << "the players swapped";
    }
}

// Length is counted in characters, not bytes, and the text must be valid UTF-8. A lead byte with
// nothing after it, as in "Jean\xc3", is refused as bad text, not as a control character.
TEST(Duel, a_name_is_one_to_twelve_characters_without_comma_or_control) {
    const struct {
        std::string name;
        std::optional<std::string> fault;
    } cases[] = {
        {"Joueur 1", std::nullopt},
        {"A", std::nullopt},
        {"Marie-Hélène", std::nullopt},  // twelve characters in fourteen bytes
        {"Ālvis", std::nullopt},         // a continuation byte 0x80 is no control
        {"", "is empty"},
        {"Marie-Hélènes", "has more than 12 characters"},
        {"Dupont,Jean", "has a comma"},
        {"Jean\tDupont", "has a control character"},
        {"Jean\x7f", "has a control character"},
        {"Jean\xc2\x85", "has a control character"},  // NEL, a C1 control
        {"Jean\xc3", "is not text in UTF-8"},
        {"Jean\xe9", "is not text in UTF-8"},
        {"\xc0\xaf", "is not text in UTF-8"},  // an overlong '/'
    };
    // An accepted name gives nullopt; otherwise the exact wording is compared, so a change to a
    // message has to be made here too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(player_name_fault(c.name), c.fault);
    }
}

// The length limit is tried on both sides: an id of exactly longest_duel_id characters passes and
// one more fails. A space and a comma are refused as well.
TEST(Duel, a_duel_id_is_letters_digits_and_dashes) {
    EXPECT_TRUE(is_duel_id("20261225-184455-3fa9"));
    EXPECT_TRUE(is_duel_id(std::string(longest_duel_id, 'a')));
    EXPECT_FALSE(is_duel_id(""));
    EXPECT_FALSE(is_duel_id(std::string(longest_duel_id + 1, 'a')));
    EXPECT_FALSE(is_duel_id("2026 12"));
    EXPECT_FALSE(is_duel_id("a,b"));
}

// Names and wins are paired by position, and a player without a win is still shown, with 0.
TEST(Duel, the_tally_names_each_player_with_their_wins) {
    EXPECT_EQ(duel_tally_text({"Joueur 1", "Joueur 2"}, {3, 2}), "Joueur 1 : 3, Joueur 2 : 2");
    EXPECT_EQ(duel_tally_text({"Alice", "Bob"}, {0, 0}), "Alice : 0, Bob : 0");
}

}  // namespace
}  // namespace numerix
