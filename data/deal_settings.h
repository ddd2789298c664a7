#pragma once
// "donne.dat": the choices of the deal screen (donne), kept for the next time it comes up. One
// line of three numbers in compact form joined by commas, CR LF:
//
//     large values, seconds of a round, solvable only
//     2,45,1
//
// large values: 0 to 4, or 5 for "au hasard" (six of the twenty-four cards as they fall);
// seconds: 30, 45, 60 or 90; solvable only: 1 ("faisable"), or 0. initdata leaves the file
// alone.

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "choice.h"
#include "data_set.h"

namespace numerix {

namespace data_file {
constexpr const char* deal_settings = "donne.dat";
}  // namespace data_file

// The lengths of a round the deal screen offers.
constexpr std::array<int, 4> deal_round_seconds{30, 45, 60, 90};
constexpr int most_large_values = 4;

struct DealSettings {
    std::optional<int> large = 2;  // none: as the cards fall
    int seconds = 45;
    bool solvable = false;

    bool operator==(const DealSettings&) const = default;
};

std::string deal_settings_text(const DealSettings& settings);
// The file's first three numbers, each within its range.
Result<DealSettings> deal_settings_of(NumberReader& reader);

// The settings kept in the data folder; none when no file holds them yet.
Result<std::optional<DealSettings>> read_deal_settings(const DataSet& data);
// Replaces the file whole, through its replacement temporary, under the folder's lock.
Status write_deal_settings(const DataSet& data, const DealSettings& settings);

// The seconds of a round of the day's draw, whatever the deal screen's choice.
constexpr int daily_round_seconds = 45;

// What donne tells its session of a draw dealt: the choice as jeu and purge take it, the
// seconds of its round, and for the day's draw its date, a line each
// ("7:25,100,9,4,1,8:784\n45\n", "8:50,25,9,4,1,8:612\n45\n2026-12-25\n").
struct Dealt {
    Choice choice;
    int seconds = 45;
    std::optional<std::chrono::year_month_day> daily{};

    bool operator==(const Dealt&) const = default;
};
std::string dealt_text(const Dealt& dealt);
// Nothing for any other text, as when donne was left without a deal.
std::optional<Dealt> dealt_from_text(std::string_view text);

// The line that jeu tells its session after the score line of a dealt round when the player
// asks for another one ("Encore").
constexpr std::string_view encore_line = "encore\n";

}  // namespace numerix
