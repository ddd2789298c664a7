#pragma once
// `numerix duel`: two players, one dealt draw, one clock, each on a display of their own. The
// session runs each player's donne and jeu on that player's display and referees between them
// over a line to each (platform/duel_channel.h):
//
//   deal screens (player 1's choices, "Prêt" on both, the countdown)
//     -> the draw dealt once and saved -> both rounds on one clock start -> both results told,
//        the winner counted -> "Encore" on both: the next round; "Retour": the deal screens
//   Escape on a deal screen, or a player's program gone, ends the duel for both; the session
//   then prints the tally.
//
// No wait on a player's program is without bound: the deal screens and the end screens wait
// for people, but each line's end closing (the program ended or died) or Ctrl+C ends them, and
// a program told to end is killed when it does not.

#include <csignal>
#include <filesystem>
#include <string>

#include "launcher.h"

namespace numerix {

// The duel's id in every score line of the duel: its start, local time, and random digits
// ("20261225-180130-3fa9").
std::string make_duel_id();

// The duel, on its two displays, in the plan's data folder: the launcher's exit status.
// `interrupted` is raised by a Ctrl+C.
int run_duel(const LaunchPlan& plan, const std::filesystem::path& programs,
             const volatile std::sig_atomic_t& interrupted);

}  // namespace numerix
