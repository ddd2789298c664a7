#pragma once
// jeu in process: a data folder of its own holding one draw chosen with "Jouer", the scripted
// display, and the points a person aims at.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "gfx/cp850.h"
#include "gfx/text_grid.h"
#include "jeu/round.h"
#include "jeu/screen.h"
#include "testing/data_set/data_set_files.h"
#include "testing/in_process/in_process.h"
#include "testing/in_process/scripted_device.h"
#include "testing/temp_folder.h"

namespace numerix {

// The middle of place k (0 to 5), of operator k (+ - x /) and of the two word buttons.
inline Point place_point(int place) {
    return jeu_screen::tile_corner(place) + Point{22, 12};
}
inline Point operator_point(int k) {
    const Rect frame = jeu_screen::operator_frame(k);
    return {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}
inline constexpr Point annuler_point{540, 165};
inline constexpr Point valider_point{540, 205};

namespace keys {
constexpr std::uint8_t num_lock = key_flag::num_lock;
constexpr std::uint8_t extended = key_flag::extended | key_flag::num_lock;
// Keypad 1 to 6.
inline KeyPress place(int place) {
    return {num_lock, scan_code::keypad_digits[place + 1]};
}
constexpr KeyPress plus{num_lock, scan_code::keypad_plus};
constexpr KeyPress minus{num_lock, scan_code::keypad_minus};
constexpr KeyPress times{num_lock, scan_code::keypad_multiply};
constexpr KeyPress divide{extended, scan_code::keypad_divide};
constexpr KeyPress backspace{num_lock, scan_code::backspace};
constexpr KeyPress enter{num_lock, scan_code::enter};
constexpr KeyPress keypad_enter{extended, scan_code::enter};
constexpr KeyPress escape{num_lock, scan_code::escape};
}  // namespace keys

constexpr ToneRecord refusal_tone{75, 5};
constexpr ToneRecord warning_tone{880, 2};
constexpr ToneRecord end_tone{440, 6};

using testing::Outcome;

// The wall clock of every run below, and what a round of its draw writes after the first six
// fields of its score line.
inline constexpr LocalTime round_ended =
    std::chrono::local_days{std::chrono::year{2026} / 12 / 25} + std::chrono::hours{17} +
    std::chrono::minutes{20} + std::chrono::seconds{3};
inline const std::string fields_after_six = ",2026-12-25T17:20:03,100,75,50,25,3,6,0,chosen\r\n";

// One run of jeu. Its data set holds the placeholder and Record 4 with the draw
// 100 75 50 25 3 6 -> 357, chosen with "Jouer".
struct RoundRun {
    explicit RoundRun(int seconds = default_round_seconds) : round{system, data, seconds} {
        choose_puzzle({100, 75, 50, 25, 3, 6}, {3, 5, 7});
        round.local_now = [] { return round_ended; };
    }

    void choose_puzzle(std::array<int, 6> values, std::array<int, 3> digits, int number = 4) {
        Record record;
        record.digits = digits;
        std::copy(values.begin(), values.end(), record.values.begin());
        record.number = number;
        testing::write_data_set(folder.path(),
                                {.records = {{record, Layout::b}}, .chosen = number});
    }

    // The script, in the order the player acts. Each click is followed by a reading at rest.
    void click(Point p) {
        device.queue_click(p);
        rest();
    }
    void click_place(int place) { click(place_point(place)); }
    void click_operator(int k) { click(operator_point(k)); }
    void key(KeyPress press) {
        device.queue_key(press);
        rest();
    }
    // The mouse at rest, for `lasting` of the virtual clock.
    void rest(std::chrono::microseconds lasting = std::chrono::microseconds{0}) {
        device.queue_mouse({0, {0, 0}}, lasting);
    }

    // The whole program over the queued script. Keys pressed before its first mouse reading
    // come before its traps and are lost, so a script for run() starts with rest().
    Outcome run() {
        return testing::run_in_process([this] { run_jeu(round); }, failure);
    }

    // The round's start, as run_jeu makes it, up to the polling loop.
    void start() {
        read_chosen_puzzle(round);
        draw_round_screen(system.screen(), round.puzzle.target, round.board);
        set_up_traps(round);
        start_clock(round);
    }
    // The polling loop over the script queued so far; false when the script ran out before the
    // round ended. It may be called again once more is queued.
    bool poll() {
        try {
            polling_loop(round);
        } catch (const ScriptExhausted&) {
            return false;
        }
        return true;
    }

    // A text row as printed, trailing blanks left off.
    std::string row(int number) {
        return text_grid_rows(device.page()).at(static_cast<std::size_t>(number - 1));
    }
    // `length` cells of a text row from `column`, as printed.
    std::string cells(int row_number, int column, int length) {
        std::string cp850;
        for (int i = 0; i < length; ++i) {
            const char c =
                static_cast<char>(device.page().text[row_number - 1][column - 1 + i].character);
            cp850 += c == 0 ? ' ' : c;
        }
        return from_cp850(cp850);
    }
    // The message display's text, the blanks around it left off.
    std::string message() {
        const std::string text = row(jeu_screen::message_row);
        const auto first = text.find_first_not_of(' ');
        return first == std::string::npos ? "" : text.substr(first);
    }
    // The five rows of a panel from `column`, each trimmed.
    std::vector<std::string> panel_rows(int column) {
        std::vector<std::string> rows;
        for (int r : jeu_screen::step_rows) {
            const std::string text = cells(r, column, jeu_screen::step_columns);
            rows.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
        }
        return rows;
    }
    std::vector<std::optional<std::int64_t>> places() const {
        std::vector<std::optional<std::int64_t>> numbers;
        for (int place = 0; place < place_count; ++place) {
            numbers.push_back(round.board.number_at(place));
        }
        return numbers;
    }
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> all;
        for (const std::string& name : folder.file_names()) {
            all[name] = folder.read(name);
        }
        return all;
    }

    testing::TempFolder folder;
    ScriptedDevice device;
    System system{device};
    DataSet data{folder.path()};
    Round round{system, data, default_round_seconds};
    std::optional<FileError> failure;
};

class RoundTest : public ::testing::Test, public RoundRun {};

// The player's steps to 357 from 100 75 50 25 3 6: 50 - 3 = 47, 47 x 6 = 282, 282 + 75 = 357.
inline const std::vector<std::string> steps_to_357{"50 - 3 = 47", "47 x 6 = 282", "282 + 75 = 357",
                                                   "", ""};

}  // namespace numerix
