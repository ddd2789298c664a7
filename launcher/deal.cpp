#include "deal.h"

#include <iostream>
#include <random>
#include <string>

#include "data/data_set.h"
#include "solver/deal.h"
#include "solver/solver.h"

namespace numerix {

namespace {

// The draw as entry composes it: the six values, the three digits of the number to reach.
Record record_of(const Puzzle& puzzle) {
    Record record;
    record.digits = {puzzle.target / 100, puzzle.target / 10 % 10, puzzle.target % 10};
    std::copy(puzzle.values.begin(), puzzle.values.end(), record.values.begin());
    return record;
}

std::string puzzle_text(const Puzzle& puzzle) {
    std::string text;
    for (int value : puzzle.values) {
        text += std::to_string(value) + ' ';
    }
    return text + "-> " + std::to_string(puzzle.target);
}

}  // namespace

int deal_puzzles(const std::filesystem::path& folder, const DealOrder& order, std::ostream& out) {
    Dealer dealer{order.seed.value_or(std::random_device{}())};
    Solver solver;
    DataSet data{folder};
    for (int saved = 0; saved < order.count; ++saved) {
        const Puzzle puzzle = deal_puzzle(dealer, solver, {order.large, order.solvable});
        Result<std::optional<int>> number = data.save_new(record_of(puzzle));
        if (!number) {
            std::cerr << "numerix: " << number.error().describe() << "\n";
            return 1;
        }
        if (!*number) {
            std::cerr << "numerix: no record number is left (" << highest_record_number
                      << " is taken and none is free); " << saved << " of " << order.count
                      << " draws saved\n";
            return 1;
        }
        out << "numerix: record " << **number << " saved: " << puzzle_text(puzzle) << "\n";
    }
    return 0;
}

}  // namespace numerix
