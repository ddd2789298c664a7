// numerix-solve: solves draws read from a file or standard input, six values and a target a line.
//
//     numerix-solve [--all | --count] [FILE]
//
// Prints each draw's best answer as steps (a blank line between draws); --all lists every
// distinct exact solution, one a line; --count prints the number of them. A line that is not a
// draw stops the tool with its line number, on standard error, and exit status 1.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>

#include "command_line/command_line.h"
#include "solve_text.h"
#include "solver.h"

namespace {

// best is the listing when no option names one, and main also takes it to mean that neither --all
// nor --count has been seen yet.
enum class Listing { best, all, count };

constexpr numerix::CommandLine command{
    "numerix-solve",
    "usage: numerix-solve [--all | --count] [FILE]\n"
    "\n"
    "Solves draws read from FILE, or from standard input when there is none or it is \"-\":\n"
    "six values and a target a line (\"25 50 75 100 3 6 952\"). Prints the best answer of\n"
    "each draw as steps, a blank line between draws.\n"
    "\n"
    "  --all      every distinct exact solution, one a line\n"
    "  --count    the number of distinct exact solutions\n"
    "  --help     this text\n"
    "  --version  the version\n"};

// Works through the input one line at a time and solves each draw before reading the next, so the
// answers to earlier draws stand even when a later line stops the run. One solver serves the whole
// input, to keep its working memory between draws. The value returned is the exit status; source
// only names the input in messages.
int solve_all(std::istream& input, std::string_view source, Listing listing) {
    numerix::Solver solver;
    std::string line;
    bool first = true;
    // Blank and comment lines are counted too, so the number in a message is the line's place in
    // the input.
    for (int line_number = 1; std::getline(input, line); ++line_number) {
        if (numerix::is_blank_line(line)) {
            continue;
        }
        auto parsed = numerix::parse_puzzle_line(line);
        if (const std::string* error = std::get_if<std::string>(&parsed)) {
            // The answers so far go out first, so that they come ahead of the message where both
            // streams end up in the same place.
            std::cout.flush();
            std::cerr << "numerix-solve: " << source << ", line " << line_number << ": " << *error
                      << "\n";
            return 1;
        }
        const numerix::Puzzle& puzzle = std::get<numerix::Puzzle>(parsed);
        // first is cleared only once a draw has parsed, so leading comments bring no blank line.
        // Counts are one number a line and need no separator.
        if (listing != Listing::count && !first) {
            std::cout << '\n';
        }
        first = false;
        switch (listing) {
            case Listing::best:
                std::cout << numerix::answer_text(solver.best_answer(puzzle));
                break;
            case Listing::all:
                for (const numerix::Steps& steps : solver.all_solutions(puzzle)) {
                    std::cout << numerix::solution_line(steps, puzzle.target) << '\n';
                }
                break;
            case Listing::count:
                std::cout << solver.count_solutions(puzzle) << '\n';
                break;
        }
    }
    // getline ends the loop at the end of the input and on a read error alike, and bad() tells the
    // second from the first. errno is copied at once because the flush may change it.
    if (input.bad()) {
        const int reason = errno;
        std::cout.flush();
        std::cerr << "numerix-solve: " << source << ": cannot read: " << std::strerror(reason)
                  << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) try {
    const auto arguments = numerix::arguments_of(argc, argv);
    // A value here is the exit status, and no draw is read.
    if (const auto answered = command.standard_answer(arguments)) {
        return *answered;
    }
    Listing listing = Listing::best;
    const std::string* file = nullptr;
    for (const std::string& argument : arguments) {
        if ((argument == "--all" || argument == "--count") && listing != Listing::best) {
            return command.mistake("--all and --count do not go together");
        }
        if (argument == "--all") {
            listing = Listing::all;
        } else if (argument == "--count") {
            listing = Listing::count;
        } else if (numerix::is_option(argument)) {
            return command.unknown_option(argument);
        } else if (file == nullptr) {
            // Points into arguments, which lives to the end of main's body.
            file = &argument;
        } else {
            return command.mistake("one FILE at most");
        }
    }
    if (file == nullptr || *file == "-") {
        return solve_all(std::cin, "standard input", listing);
    }
    std::ifstream input(*file);
    if (!input) {
        std::cerr << "numerix-solve: " << *file << ": cannot open: " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    return solve_all(input, *file, listing);
} catch (const std::exception& error) {
    return command.failure(error);
}
