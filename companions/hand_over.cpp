#include "hand_over.h"

#include <string>

#include "message_panel.h"

namespace numerix {

namespace {

FileError malformed(const std::string& reason) {
    return {data_file::hand_over, "cannot use it", reason};
}

}  // namespace

Result<Draw> draw_of(const HandOver& hand_over) {
    const Record& record = hand_over.record;
    Draw draw;
    for (int i = 0; i < max_draw_values; ++i) {
        const int value = record.values[static_cast<std::size_t>(i)];
        if (!is_game_value(value)) {
            return malformed("value " + std::to_string(i + 1) + " is " + std::to_string(value) +
                             ", not one of 1 to 10, 25, 50, 75 and 100");
        }
        draw.values.push_back(value);
    }
    for (int digit : record.digits) {
        if (digit < 0 || digit > 9) {
            return malformed("the digit " + std::to_string(digit) + " is not 0 to 9");
        }
        draw.target = draw.target * 10 + digit;
    }
    if (hand_over.mode != HandOverMode::first_showing &&
        hand_over.mode != HandOverMode::shown_again) {
        return malformed("the mode is " + std::to_string(static_cast<int>(hand_over.mode)) +
                         ", not 1 or 2");
    }
    return draw;
}

Result<Draw> read_handed_draw(const std::filesystem::path& folder) {
    Result<HandOver> hand_over = DataSet(folder).read_hand_over();
    if (!hand_over) {
        return hand_over.error();
    }
    return draw_of(*hand_over);
}

Draw handed_draw_or_stop(System& system, std::string_view program,
                         const std::filesystem::path& folder) {
    Result<Draw> draw = read_handed_draw(folder);
    if (!draw) {
        const bool missing = !std::filesystem::exists(folder / data_file::hand_over);
        stop_with_report(system, program, "fichier ch.dat", missing ? "introuvable" : "illisible",
                         draw.error());
    }
    return std::move(*draw);
}

}  // namespace numerix
