/*
 * Deals the ordered number of draws, turns each into a record and saves it under the number the
 * data set gives. One generator serves the whole run, and the first failed save stops it.
 */
#include "draw.h"

#include <iostream>
#include <random>
#include <string>

#include "data/data_set.h"
#include "solver/deal.h"
#include "solver/solver.h"

namespace numerix {

namespace {

// The draw as entry composes it: the six values, the three digits of the number to reach.
Record record_of(const Draw& draw) {
    Record record;
    // 507 becomes 5, 0, 7: 507 / 100, then 50 % 10, then 507 % 10. A target above 999 would put
    // more than one digit in the first place.
    record.digits = {draw.target / 100, draw.target / 10 % 10, draw.target % 10};
    std::copy(draw.values.begin(), draw.values.end(), record.values.begin());
    return record;
}

std::string draw_text(const Draw& draw) {
    std::string text;
    for (int value : draw.values) {
        text += std::to_string(value) + ' ';
    }
    return text + "-> " + std::to_string(draw.target);
}

}  // namespace

int deal_draws(const std::filesystem::path& folder, const DrawOrder& order, std::ostream& out) {
    Dealer dealer{order.seed.value_or(std::random_device{}())};
    Solver solver;
    DataSet data{folder};
    for (int saved = 0; saved < order.count; ++saved) {
        Draw draw = dealer.deal_with_large(order.large);
        // A draw without an exact answer is dropped before it is saved, so it uses up no record
        // number; the next try keeps the same order for large cards.
        while (order.solvable && !solver.best_answer(draw).exact) {
            draw = dealer.deal_with_large(order.large);
        }
        Result<std::optional<int>> number = data.save_new(record_of(draw));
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
        out << "numerix: record " << **number << " saved: " << draw_text(draw) << "\n";
    }
    return 0;
}

}  // namespace numerix
