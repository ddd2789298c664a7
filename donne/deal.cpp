#include <iostream>
#include <random>

#include "data/puzzle_record.h"
#include "donne.h"
#include "solver/deal.h"

namespace numerix {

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
    NUMERIX_TRY_ASSIGN(const std::optional<int> number, data.save_new(record_of(puzzle)));
    if (!number) {
        return std::optional<Choice>{};
    }
    NUMERIX_TRY_ASSIGN(const Choice choice, data.choose(*number));
    return std::optional<Choice>{choice};
}

void tell_session(const SessionReport& report, const Choice& choice, const DealSettings& settings) {
    report.tell(dealt_text({choice, settings.seconds}));
}

}  // namespace numerix
