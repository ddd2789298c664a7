// jeu: plays the draw chosen in lire against the clock, in the data set of the current folder.
#include "command_line/command_line.h"
#include "jeu/round.h"
#include "platform/program.h"

namespace {

constexpr numerix::CommandLine command{
    "jeu",
    "usage: jeu [--seconds N]\n"
    "\n"
    "Plays the draw chosen with \"Jouer\" in lire (\"ouv.dat\") against the clock, in the\n"
    "data set of the current folder: reach the number with the six values and + - x /.\n"
    "A round played to its end adds a line to \"scores.dat\"; Escape abandons it.\n"
    "  --seconds N   the time allowed, 10 to 600 seconds (45 unless given)\n"
    "It starts numerix-display when no display answers.\n"};

}  // namespace

int main(int argc, char** argv) {
    const auto arguments = numerix::arguments_of(argc, argv);
    if (const auto answered = command.standard_answer(arguments)) {
        return *answered;
    }
    const auto seconds = numerix::round_seconds(arguments);
    if (const auto* mistake = std::get_if<std::string>(&seconds)) {
        return command.mistake(*mistake);
    }
    return numerix::program_main("jeu", [&](numerix::System& system) {
        numerix::DataSet data;
        numerix::Round round{system, data, std::get<int>(seconds)};
        numerix::run_jeu(round);
    });
}
