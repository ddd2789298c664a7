/*
 * Deals the ordered number of puzzles from one generator, saves each as a record and reports its
 * number. The first save that fails, or finds no number free, ends the run with status 1; records
 * saved before it stay.
 */
#include "deal.h"

#include <iostream>
#include <random>
#include <string>

#include "data/data_set.h"
#include "data/puzzle_record.h"
#include "solver/deal.h"
#include "solver/solver.h"

namespace numerix {

int deal_puzzles(const std::filesystem::path& folder, const DealOrder& order, std::ostream& out) {
    Dealer dealer{order.seed.value_or(std::random_device{}())};
    Solver solver;
    DataSet data{folder};
    for (int saved = 0; saved < order.count; ++saved) {
        const Record record = record_of(deal_puzzle(dealer, solver, {order.large, order.solvable}));
        // Two levels to check: the outer Result is a failed file, the empty optional inside it a
        // data set with no number left.
        Result<std::optional<int>> number = data.save_new(record);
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
        out << "numerix: record " << **number << " saved: " << puzzle_text(chosen_puzzle_of(record))
            << "\n";
    }
    return 0;
}

}  // namespace numerix
