#pragma once
// lire in process: a data folder of its own, the scripted display and a recorder in place
// of the companion programs, which notes each start with the "ch.dat" it would have found.

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "gfx/cp850.h"
#include "lire/lire_state.h"
#include "lire/screen.h"
#include "testing/data_set/data_set_files.h"
#include "testing/in_process/scripted_device.h"
#include "testing/temp_folder.h"

namespace numerix {

struct ExternalRun {
    std::string name;
    std::string hand_over;  // "ch.dat" as the program found it, empty when there was none
};

// The last line of a text of CR LF lines, without its line end.
inline std::string last_line(const std::string& text) {
    const auto end = text.rfind("\r\n");
    const auto start = end == 0 ? std::string::npos : text.rfind("\r\n", end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 2,
                       end - (start == std::string::npos ? 0 : start + 2));
}

// A Record whose fields show its number: digits n/100, n/10 % 10, n % 10 (digit 1 is never 0
// under 100, so renumbering keeps it), values n, 2n, ... for the first six.
inline Record sample_record(int number) {
    Record record;
    record.digits = {number / 100 + 1, number / 10 % 10, number % 10};
    for (int i = 0; i < 6; ++i) {
        record.values[static_cast<std::size_t>(i)] = number * (i + 1);
    }
    record.number = number;
    return record;
}

inline std::string chi_text(const std::vector<Record>& records, Layout layout = Layout::a) {
    return testing::records_text(testing::in_layout(records, layout));
}

inline std::vector<Record> sample_records(std::initializer_list<int> numbers) {
    std::vector<Record> records;
    for (int number : numbers) {
        records.push_back(sample_record(number));
    }
    return records;
}

class LireTest : public ::testing::Test {
  protected:
    LireTest() {
        state.run_program = [this](std::string_view name) {
            const bool has = folder.contains(data_file::hand_over);
            runs.push_back({std::string(name), has ? folder.read(data_file::hand_over) : ""});
        };
    }

    // "chi.dat" with the placeholder and these Records; "fisup.dat" with these free numbers
    // (padded form, as lire appends them) and the end marker first.
    void write_data(const std::vector<Record>& records, std::initializer_list<int> free = {}) {
        testing::write_data_set(folder.path(), {.records = testing::in_layout(records, Layout::a),
                                                .free_numbers = free});
    }

    // The start-up screen and the first browser restart, as the program begins.
    void start() {
        draw_start_up_screen(state);
        browser_restart(state);
    }

    // Runs the polling loop over the queued script; returns how it ended, or nullopt when the
    // script ran out first.
    std::optional<LoopEnd> poll() {
        try {
            return polling_loop(state);
        } catch (const ScriptExhausted&) {
            return std::nullopt;
        }
    }

    // What the text grid shows from (row, column), `length` cells, as UTF-8. A cell whose glyph
    // has since been painted over (no pixel left in its colour) reads as a blank, as a person
    // would see it.
    std::string text_at(int row, int column, int length) {
        std::string cp850;
        for (int i = 0; i < length; ++i) {
            const TextCell cell = device.page().text[row - 1][column - 1 + i];
            cp850 += static_cast<char>(still_visible(row, column + i, cell) ? cell.character : ' ');
        }
        return from_cp850(cp850);
    }

    bool still_visible(int row, int column, TextCell cell) {
        if (cell.character == 0 || cell.character == ' ') {
            return false;
        }
        for (int y = 0; y < cell_height; ++y) {
            for (int x = 0; x < cell_width; ++x) {
                const Point p{(column - 1) * cell_width + x, (row - 1) * cell_height + y};
                if (device.page().at(p) == cell.colour) {
                    return true;
                }
            }
        }
        return false;
    }

    // The same, padded with blanks to `cells` cells, for comparing a whole stretch of a row.
    static std::string padded(std::string_view utf8, int cells) {
        std::string text(utf8);
        for (const char byte : utf8) {
            if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
                --cells;
            }
        }
        return text + std::string(static_cast<std::size_t>(std::max(cells, 0)), ' ');
    }

    std::uint8_t pixel(Point p) { return device.page().at(p); }

    // Enter between two idle readings, so it runs on its own and not inside the work of a click
    // queued before it.
    void press_enter() {
        device.queue_mouse({0, {0, 0}});
        key(key_flag::num_lock, scan_code::enter);
        device.queue_mouse({0, {0, 0}});
    }

    void click(Point p) { device.queue_click(p); }
    void key(std::uint8_t flags, std::uint8_t scan) { device.queue_key({flags, scan}); }

    std::vector<ToneRecord> refusal_tones(int count) const {
        return std::vector<ToneRecord>(static_cast<std::size_t>(count), ToneRecord{75, 5});
    }

    testing::TempFolder folder;
    ScriptedDevice device;
    System system{device};
    DataSet data{folder.path()};
    LireState state{system, data};
    std::vector<ExternalRun> runs;
};

constexpr std::uint8_t arrow_flags = key_flag::extended | key_flag::num_lock;

// Points inside the buttons.
constexpr Point ouvrir_point{140, 360};
constexpr Point effacer_point{140, 387};
constexpr Point next_point{385, 368};
constexpr Point previous_point{385, 382};
constexpr Point renumber_point{537, 245};
constexpr Point jouer_point{530, 115};
constexpr Point question_mark_point{580, 115};
constexpr Point retour_point{540, 145};

}  // namespace numerix

namespace numerix {

// The colours inside a button's face other than the face colour itself: the colours its label
// is drawn in ({3} for a usable "Jouer", {8} for a dark grey one).
inline std::set<int> label_colours(const PageMemory& page, Rect frame, Colour face) {
    std::set<int> colours;
    for (int y = frame.top + 2; y <= frame.bottom - 2; ++y) {
        for (int x = frame.left + 2; x <= frame.right - 2; ++x) {
            if (page.at({x, y}) != index_of(face)) {
                colours.insert(page.at({x, y}));
            }
        }
    }
    return colours;
}

}  // namespace numerix
