/*
 * Takes a draw from request to saved record: deal_asked sets the seconds and date, deal_and_choose
 * deals, saves and fills in the choice, and tell_session, which needs that choice, comes last.
 */
#include <iostream>
#include <random>

#include "data/puzzle_record.h"
#include "donne.h"
#include "solver/daily.h"
#include "solver/deal.h"

namespace numerix {

std::optional<DealSettings> kept_settings(const DataSet& data) {
    // A failed read is reported and then gives the same empty answer as having no choices kept, so
    // callers handle one case.
    Result<std::optional<DealSettings>> kept = read_deal_settings(data);
    if (!kept) {
        std::cerr << "donne: " << kept.error().describe() << "; the choices start afresh\n";
        return std::nullopt;
    }
    return *kept;
}

Dealt deal_asked(const DealSettings& settings, std::optional<std::chrono::year_month_day> daily) {
    return {
        .choice = {}, .seconds = daily ? daily_round_seconds : settings.seconds, .daily = daily};
}

Result<std::optional<Dealt>> deal_and_choose(DataSet& data, const DealSettings& settings,
                                             Dealt asked) {
    Solver solver;
    const Puzzle puzzle = [&] {
        if (asked.daily) {
            return daily_puzzle(*asked.daily, solver);
        }
        Dealer dealer{std::random_device{}()};
        return deal_puzzle(dealer, solver, {settings.large, settings.solvable});
    }();
    // Saving comes first because choose needs the record number. With no number left, the empty
    // optional is a success without a draw, not an error.
    NUMERIX_TRY_ASSIGN(const std::optional<int> number, data.save_new(record_of(puzzle)));
    if (!number) {
        return std::optional<Dealt>{};
    }
    NUMERIX_TRY_ASSIGN(asked.choice, data.choose(*number));
    return std::optional<Dealt>{asked};
}

void tell_session(const SessionReport& report, const Dealt& dealt) {
    report.tell(dealt_text(dealt));
}

}  // namespace numerix
