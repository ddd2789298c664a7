#pragma once
// The `numerix` command: runs the suite's programs in a data folder, one after another, on one
// display.
//
//   numerix [--keep] [DATA_FOLDER]  initdata if the folder has no "chi.dat", splash for two
//                                   seconds, entry, then rounds: lire, and for the draw chosen
//                                   with "Jouer" jeu, then purge, until lire ends with no choice
//   numerix play [--keep] [--seconds N] [DATA_FOLDER]  the player's road: donne, the deal
//                                   screen, then a round of jeu on each draw it deals, "Encore"
//                                   after "Encore", until donne ends without a deal
//   numerix rounds [--keep] [--seconds N] [DATA_FOLDER]  the rounds of lire alone
//   numerix daily [--date YYYY-MM-DD] [--keep] [DATA_FOLDER]  a round on the day's draw of
//                                   today, or of the date given
//   numerix entry [DATA_FOLDER]     just entry (likewise lire, which reports the choice)
//   numerix draw [N] [--large K] [--solvable] [--seed S] [DATA_FOLDER]  N new draws saved
//   numerix stats [--text | --png FILE] [DATA_FOLDER]  the record screen (bilan) on the display;
//                                   its figures as a table, or its picture, without one
//   numerix demo                    the four screens, two seconds each, in no data folder
//   numerix help                    the usage, as --help
//   numerix --web [ADDR:]PORT ...   any session on a display of its own, without a window, that
//                                   web browsers show at the address it prints

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "command_line/command_line.h"
#include "data/choice.h"

namespace numerix {

constexpr const char* launch_usage =
    "usage: numerix [--keep] [DATA_FOLDER]\n"
    "       numerix play|rounds [--keep] [--seconds N] [DATA_FOLDER]\n"
    "       numerix daily [--date YYYY-MM-DD] [--keep] [DATA_FOLDER]\n"
    "       numerix entry|lire [DATA_FOLDER]\n"
    "       numerix draw [N] [--large K] [--solvable] [--seed S] [DATA_FOLDER]\n"
    "       numerix stats [--text | --png FILE] [DATA_FOLDER]\n"
    "       numerix demo | help | --help | --version\n"
    "       numerix --web [ADDR:]PORT [play|rounds|daily|entry|lire|stats|demo] [--keep]\n"
    "                     [DATA_FOLDER]\n"
    "       numerix duel [--window] --web [ADDR:]PORT [--keep] [--seconds N] [--names A,B]\n"
    "                    [DATA_FOLDER]\n"
    "\n"
    "Runs the NUMERIX suite on its display: the title for two seconds, then entry (compose and\n"
    "save draws), then lire (browse, show, solve, and choose a draw with \"Jouer\"). The draw\n"
    "chosen is played in jeu against the clock; a round played to its end is scored in\n"
    "\"scores.dat\" and its draw removed with purge, and lire comes back for the next choice.\n"
    "Leaving lire without a choice ends the session with the rounds played and the points won.\n"
    "\n"
    "  play         the deal screen (donne), then a round on each draw it deals: \"Encore\"\n"
    "               deals the next, \"Retour\" goes back to it, Escape there ends the session\n"
    "  rounds       lire and the rounds, without the title and entry\n"
    "  daily        a round of 45 seconds on the day's draw, the same for every player on a\n"
    "               date; the first round of a date scores, and the line to share is printed\n"
    "  entry, lire  only that program\n"
    "  draw         deals N new draws (1 unless given) from the cards of the game and saves\n"
    "               them as entry does\n"
    "  stats        the record screen (bilan): the rounds of \"scores.dat\", how many were\n"
    "               exact, the points, and a chart of the last 30; a click or a key leaves\n"
    "  demo         the title and the three decorative screens, two seconds each\n"
    "  duel         two players on one dealt draw and one clock, each in a browser of\n"
    "               their own at the address printed for them (both on PORT), or\n"
    "               player 1 in a window with --window; the tally is printed at the end\n"
    "  help         this text\n"
    "  --keep       keeps each draw played instead of removing it\n"
    "  --seconds N  play, rounds, duel: the seconds of every round (10 to 600)\n"
    "  --date YYYY-MM-DD  daily: the draw of that date instead of today's\n"
    "  --names A,B  duel: the players' names, 1 to 12 characters each (Joueur 1,Joueur 2)\n"
    "  --window     duel: player 1 in a window on this desktop, player 2 in a browser\n"
    "  --large K    draw: K of the four large cards 25, 50, 75, 100 (0 to 4, 2 unless given)\n"
    "  --solvable   draw: deals again until the number can be reached exactly\n"
    "  --seed S     draw: the same S deals the same draws\n"
    "  --text       stats: the figures as a table on standard output, without a display\n"
    "  --png FILE   stats: the record screen's picture written to FILE, without a display\n"
    "  --web [ADDR:]PORT  play in a web browser: the session runs on a display of its own,\n"
    "               without a window, at the address printed (ADDR is 127.0.0.1 unless\n"
    "               given); the display ends with the session\n"
    "\n"
    "DATA_FOLDER keeps the draws; it is numerix-data in the current folder when not named.\n"
    "A folder that does not exist is made, and says so, only when it is that default or its\n"
    "name has a \"/\" in it (./tirages, ~/numerix-data); any other name must be an existing\n"
    "folder, so that a mistyped word makes nothing. A folder without \"chi.dat\" gets a fresh\n"
    "data set first.\n";

constexpr CommandLine launch_command{"numerix", launch_usage};

enum class Session { whole, play, rounds, daily, entry, lire, draw, stats, demo, help, duel };

// What `numerix draw` deals.
struct DealOrder {
    int count = 1;
    int large = 2;
    bool solvable = false;
    std::optional<std::uint64_t> seed;  // a fresh one each time unless given
};

struct LaunchPlan {
    Session session = Session::whole;
    std::filesystem::path data_folder = "numerix-data";
    // Whether the data folder is made when it does not exist: for the default folder and for a
    // name with a "/" in it, not for a single word that may be a mistyped verb.
    bool make_missing_folder = true;
    // "[ADDR:]PORT" when the session runs on a display of its own that web browsers show.
    std::optional<std::string> web{};
    // The whole session and play: a draw played stays in "chi.dat".
    bool keep = false;
    // play and rounds: the seconds of every round, when given.
    std::optional<int> seconds{};
    // daily: the date whose draw is played, when not today's.
    std::optional<std::chrono::year_month_day> date{};
    DealOrder deal{};
    // stats: the figures as a table, or the picture into this file, with no display.
    bool stats_text = false;
    std::optional<std::filesystem::path> stats_png{};
    // duel: the players' names (`--names A,B`), and player 1 in a window (`--window`).
    std::array<std::string, 2> names{"Joueur 1", "Joueur 2"};
    bool window_for_first = false;
};

// The plan for the command line (without the program name), or what is wrong with it as
// launch_command reports it.
std::variant<LaunchPlan, std::string> parse_launch_arguments(
    std::span<const std::string> arguments);

// Where the suite's programs are: next to the launcher (a build), or in the libexec folder beside
// its bin folder (an installation).
std::filesystem::path programs_folder(const std::filesystem::path& launcher_executable);

// Runs the plan; messages for the person go to standard output, problems to standard error.
// Returns the exit status for the launcher.
int run_launch_plan(const LaunchPlan& plan, const std::filesystem::path& programs);

// The programs of an installation find numerix-display on PATH: the launcher puts its own folder
// first there for them.
void put_first_on_path(const std::filesystem::path& folder);

// The line that names the record chosen with "Jouer" and its draw.
std::string chosen_record_line(const Choice& choice);

// The rounds played in a session and the points they won.
struct Tally {
    int rounds = 0;
    int points = 0;
};
// "numerix: 3 rounds, 24 points".
std::string tally_line(Tally tally);

}  // namespace numerix
