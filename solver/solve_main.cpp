// numerix-solve: solves draws read from a file or standard input, six values and a target a line.
//
//     numerix-solve [--all | --count] [file]
//
// Prints each draw's best answer as steps (a blank line between draws); --all lists every
// distinct exact solution, one a line; --count prints the number of them. A line that is not a
// draw stops the tool with its line number, on standard error, and exit status 1.

#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>

#include "solve_text.h"
#include "solver.h"

namespace {

enum class Listing { best, all, count };

int usage() {
    std::cerr << "usage: numerix-solve [--all | --count] [file]\n"
                 "  reads draws, six values and a target a line, from the file or standard input\n";
    return 2;
}

int solve_all(std::istream& input, std::string_view source, Listing listing) {
    numerix::Solver solver;
    std::string line;
    bool first = true;
    for (int line_number = 1; std::getline(input, line); ++line_number) {
        if (numerix::is_blank_line(line)) {
            continue;
        }
        auto parsed = numerix::parse_draw_line(line);
        if (const std::string* error = std::get_if<std::string>(&parsed)) {
            std::cout.flush();
            std::cerr << "numerix-solve: " << source << ", line " << line_number << ": " << *error
                      << "\n";
            return 1;
        }
        const numerix::Draw& draw = std::get<numerix::Draw>(parsed);
        if (listing != Listing::count && !first) {
            std::cout << '\n';
        }
        first = false;
        switch (listing) {
            case Listing::best:
                std::cout << numerix::answer_text(solver.best_answer(draw));
                break;
            case Listing::all:
                for (const numerix::Steps& steps : solver.all_solutions(draw)) {
                    std::cout << numerix::solution_line(steps, draw.target) << '\n';
                }
                break;
            case Listing::count:
                std::cout << solver.count_solutions(draw) << '\n';
                break;
        }
    }
    if (input.bad()) {
        std::cerr << "numerix-solve: " << source << ": cannot read\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Listing listing = Listing::best;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--all" && listing == Listing::best) {
            listing = Listing::all;
        } else if (argument == "--count" && listing == Listing::best) {
            listing = Listing::count;
        } else if (argument.starts_with("-") && argument != "-") {
            return usage();
        } else if (file == nullptr) {
            file = argv[i];
        } else {
            return usage();
        }
    }
    if (file == nullptr || std::string_view(file) == "-") {
        return solve_all(std::cin, "standard input", listing);
    }
    std::ifstream input(file);
    if (!input) {
        std::cerr << "numerix-solve: " << file << ": cannot open\n";
        return 1;
    }
    return solve_all(input, file, listing);
}
