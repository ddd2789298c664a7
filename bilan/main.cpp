// bilan: the player's record, from "scores.dat" of the data set in the current folder.
#include <iostream>

#include "bilan/bilan.h"
#include "command_line/command_line.h"
#include "data/ready.h"
#include "runtime/program.h"

namespace {

// The name and help text behind the standard answers, the reports of a mistaken command line and
// the report of an exception.
constexpr numerix::CommandLine command{
    "bilan",
    "usage: bilan [--text | --png FILE]\n"
    "\n"
    "The record screen: the rounds recorded in \"scores.dat\" of the data set in the current\n"
    "folder, how many were exact, the points, the runs of exact rounds, the rounds by their\n"
    "number of large values and the points of the last 30 rounds; a click or a key leaves.\n"
    "It changes nothing in the data set.\n"
    "  --text      writes the same figures as a table on standard output instead\n"
    "  --png FILE  writes the screen's picture to FILE (a 640x480 PNG) instead\n"
    "Without either it starts numerix-display when no display answers.\n"};

// The error goes to standard error, so a table sent to a file or a pipe never has it mixed in; the
// 1 becomes the exit status.
int report(const numerix::FileError& error) {
    std::cerr << "bilan: " << error.describe() << "\n";
    return 1;
}

}  // namespace

// The try block is the whole body, so an exception from parsing, reading or drawing ends in the
// handler at the bottom, whose return value is the exit status.
int main(int argc, char** argv) try {
    const auto arguments = numerix::arguments_of(argc, argv);
    // Asked before bilan_options, which would refuse a standard option as unknown. An empty answer
    // means the program goes on.
    if (const auto answered = command.standard_answer(arguments)) {
        return *answered;
    }
    auto parsed = numerix::bilan_options(arguments);
    if (const auto* mistake = std::get_if<std::string>(&parsed)) {
        return command.mistake(*mistake);
    }
    const auto& options = std::get<numerix::BilanOptions>(parsed);
    // Names the records file as read and nothing as appended, before the data set is opened on any
    // path.
    if (!numerix::data_folder_ready("bilan", ".",
                                    {.read = {numerix::data_file::records}, .appended = {}})) {
        return 1;
    }
    const numerix::DataSet data;
    if (!options.text && !options.png) {
        return numerix::program_main(
            "bilan", [&](numerix::System& system) { numerix::run_bilan(system, data); });
    }
    numerix::Result<numerix::Figures> figures = numerix::read_figures(data);
    if (!figures) {
        return report(figures.error());
    }
    if (options.text) {
        std::cout << numerix::figures_text(*figures);
        return 0;
    }
    // options.png holds a name here: having neither option returned above, and so did --text.
    const numerix::Status written = numerix::write_bilan_png(*options.png, *figures);
    return written ? 0 : report(written.error());
} catch (const std::exception& error) {
    return command.failure(error);
}
