#include <iostream>
#include <random>

#include "donne.h"
#include "solver/deal.h"

namespace numerix {

namespace {

// The draw as entry composes it: the six values, the three digits of the number to reach.
Record record_of(const Puzzle& puzzle) {
    Record record;
    record.digits = {puzzle.target / 100, puzzle.target / 10 % 10, puzzle.target % 10};
    std::copy(puzzle.values.begin(), puzzle.values.end(), record.values.begin());
    return record;
}

}  // namespace

std::optional<DealSettings> kept_settings(const DataSet& data) {
    Result<std::optional<DealSettings>> kept = read_deal_settings(data);
    if (!kept) {
        std::cerr << "donne: " << kept.error().describe() << "; the choices start afresh\n";
        return std::nullopt;
    }
    return *kept;
}

Result<std::optional<Choice>> deal_and_choose(DataSet& data, const DealSettings& settings) {
    Dealer dealer{std::random_device{}()};
    Solver solver;
    const Puzzle puzzle = deal_puzzle(dealer, solver, {settings.large, settings.solvable});
    Result<std::optional<int>> number = data.save_new(record_of(puzzle));
    if (!number) {
        return number.error();
    }
    if (!*number) {
        return std::optional<Choice>{};
    }
    Result<Choice> choice = data.choose(**number);
    if (!choice) {
        return choice.error();
    }
    return std::optional<Choice>{*choice};
}

void tell_session(const SessionReport& report, const Choice& choice, const DealSettings& settings) {
    report.tell(dealt_text({choice, settings.seconds}));
}

}  // namespace numerix
