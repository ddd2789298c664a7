// jeu: plays the draw chosen in lire against the clock, in the data set of the current folder.
#include "command_line/command_line.h"
#include "data/ready.h"
#include "data/scores.h"
#include "jeu/round.h"
#include "runtime/program.h"

namespace {

// Lives outside main because main's catch handler uses it too, and by then main's own locals are
// gone.
constexpr numerix::CommandLine command{
    "jeu",
    "usage: jeu [--seconds N] [--chosen CHOICE] [--report-fd FD] [--dealt | --daily DATE]\n"
    "           [--duel-fd FD]\n"
    "\n"
    "Plays the draw chosen with \"Jouer\" in lire (\"ouv.dat\") against the clock, in the\n"
    "data set of the current folder: reach the number with the six values and + - x /.\n"
    "A round played to its end adds a line to \"scores.dat\"; Escape abandons it.\n"
    "  --seconds N      the time allowed, 10 to 600 seconds (45 unless given)\n"
    "  --chosen CHOICE  the draw a session chose, as numerix hands it over\n"
    "                   (NUMBER:V,V,V,V,V,V:DIGITS), played only while its record holds it\n"
    "  --report-fd FD   writes the line of a round played to its end to descriptor FD too\n"
    "  --dealt          a draw dealt on the deal screen: the end screen offers \"Encore\"\n"
    "                   (another deal, told on FD) and \"Retour\"\n"
    "  --daily DATE     the day's draw of DATE (YYYY-MM-DD): it scores only when no round\n"
    "                   of that date is in \"scores.dat\" yet, and the end screen shows the\n"
    "                   line to share and \"Retour\"\n"
    "  --duel-fd FD     a round of a duel, refereed by the session over socket FD\n"
    "It starts numerix-display when no display answers.\n"};

}  // namespace

// The try block is the whole function body, so an exception thrown while reading the options or
// checking the folder also becomes an exit status through the handler.
int main(int argc, char** argv) try {
    const auto arguments = numerix::arguments_of(argc, argv);
    // An answer here is already the exit status: the program ends before the round's options are
    // read or the data folder is checked.
    if (const auto answered = command.standard_answer(arguments)) {
        return *answered;
    }
    auto options = numerix::round_options(arguments);
    if (const auto* mistake = std::get_if<std::string>(&options)) {
        return command.mistake(*mistake);
    }
    // Not const, because the report and the duel channel are moved out of it below.
    auto& round_options = std::get<numerix::RoundOptions>(options);
    namespace file = numerix::data_file;
    // With --chosen the draw comes from the command line, so "ouv.dat" is not among the files to
    // read; the scores are appended to either way.
    const numerix::DataNeeds needs{.read = round_options.chosen
                                               ? std::vector{file::records}
                                               : std::vector{file::records, file::open_record},
                                   .appended = {file::scores}};
    if (!numerix::data_folder_ready("jeu", ".", needs)) {
        return 1;
    }
    // The lambda moves from the options it captures by reference, so it can run only once.
    return numerix::program_main("jeu", [&](numerix::System& system) {
        numerix::DataSet data;
        numerix::Round round{system, data, round_options.seconds};
        round.chosen = round_options.chosen;
        round.report = std::move(round_options.report);
        round.dealt = round_options.dealt;
        round.daily = round_options.daily;
        // The day's draw wins over a dealt one; a round that is neither counts as chosen. The
        // value goes into the score line's details.
        round.played = round_options.daily   ? numerix::Played::daily
                       : round_options.dealt ? numerix::Played::dealt
                                             : numerix::Played::chosen;
        // Must follow the assignments above, since it overrides two of them. Setting dealt gives
        // the duel's end screen "Encore" and "Retour" instead of a wait for any key.
        if (round_options.duel) {
            round.duel.emplace().channel = std::move(round_options.duel);
            round.dealt = true;
            round.played = numerix::Played::duel;
        }
        numerix::run_jeu(round);
    });
} catch (const std::exception& error) {
    return command.failure(error);
}
