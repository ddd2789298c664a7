// donne: the deal screen, in the data set of the current folder.
#include <iostream>

#include "command_line/command_line.h"
#include "data/ready.h"
#include "donne/donne.h"
#include "runtime/program.h"

namespace {

constexpr numerix::CommandLine command{
    "donne",
    "usage: donne [--again | --daily YYYY-MM-DD] [--report-fd FD] [--duel-fd FD]\n"
    "\n"
    "The deal screen: choose how many large values a draw has (0 to 4, or \"au hasard\"),\n"
    "how long a round lasts (30, 45, 60 or 90 s) and whether only draws with an exact\n"
    "answer are dealt (\"faisable\"); \"Jouer\" or Enter deals a draw from the cards of the\n"
    "game, saves it in the data set of the current folder as entry saves a draw, and names it\n"
    "in \"ouv.dat\" for jeu; \"Tirage du jour\" or T does the same with today's draw, the\n"
    "same for every player. Escape leaves without dealing. The choices are kept in\n"
    "\"donne.dat\".\n"
    "  --again          deals at once with the choices kept, without the screen\n"
    "  --daily DATE     deals the draw of that day (YYYY-MM-DD) at once, without the screen\n"
    "  --report-fd FD   writes the draw dealt and its seconds to descriptor FD too\n"
    "  --duel-fd FD     the deal screen of a duel, refereed by the session over socket FD\n"
    "It starts numerix-display when no display answers.\n"};

}  // namespace

// The try block is the whole function body, so an exception from the parsing or from a deal made
// without the screen also ends in command.failure, whose result becomes the exit code.
int main(int argc, char** argv) try {
    const auto arguments = numerix::arguments_of(argc, argv);
    if (const auto answered = command.standard_answer(arguments)) {
        return *answered;
    }
    auto parsed = numerix::donne_options(arguments);
    if (const auto* mistake = std::get_if<std::string>(&parsed)) {
        return command.mistake(*mistake);
    }
    // A reference that is not const, because the report and the duel channel are moved out of the
    // options into the state further down.
    auto& options = std::get<numerix::DonneOptions>(parsed);
    namespace file = numerix::data_file;
    // Checked before either way of dealing, so a folder that is not ready ends the program with 1
    // before a draw is made or the screen is opened.
    if (!numerix::data_folder_ready(
            "donne", ".",
            {.read = {file::records, file::free_numbers}, .appended = {file::records}})) {
        return 1;
    }
    numerix::DataSet data;
    const std::optional<numerix::DealSettings> kept = numerix::kept_settings(data);
    // Both options deal and return here without reaching program_main. With --again alone,
    // options.daily is empty and deal_asked gets no date.
    if (options.again || options.daily) {
        const numerix::DealSettings settings = kept.value_or(numerix::DealSettings{});
        auto dealt =
            numerix::deal_and_choose(data, settings, numerix::deal_asked(settings, options.daily));
        // There are two ways to fail: a false `dealt` is an error that describes itself, while a
        // good result holding an empty optional means that no record number was left. The double
        // dereference below needs both tests passed.
        if (!dealt || !*dealt) {
            std::cerr << "donne: "
                      << (dealt ? "no record number is left (999 is taken and none is free)"
                                : dealt.error().describe())
                      << "\n";
            return 1;
        }
        numerix::tell_session(options.report, **dealt);
        return 0;
    }
    return numerix::program_main("donne", [&](numerix::System& system) {
        numerix::DonneState state{system, data};
        state.report = std::move(options.report);
        state.kept = kept;
        // A filled state.duel is what switches the polling loop and the commands to a duel's
        // behaviour. Only the channel is set here; run_donne calls start_duel_deal before the
        // loop.
        if (options.duel) {
            state.duel.emplace().channel = std::move(options.duel);
        }
        numerix::run_donne(state);
    });
} catch (const std::exception& error) {
    return command.failure(error);
}
