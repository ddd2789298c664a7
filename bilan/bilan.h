#pragma once
// bilan, the record screen: the player's record, worked out from "scores.dat" of the data set in
// the current folder, on the screen until a click or a key; or, without the display, as a text
// table on standard output (`--text`) or as the screen's picture in a PNG file (`--png FILE`).
// It never changes the data set.
//
//     start-up (the data set there) -> the lines read -> the figures -> screen, table or picture

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "bilan/figures/figures.h"
#include "data/data_set.h"
#include "gfx/page.h"
#include "runtime/system.h"

namespace numerix {

struct BilanOptions {
    bool text = false;
    std::optional<std::filesystem::path> png;
};
std::variant<BilanOptions, std::string> bilan_options(std::span<const std::string> arguments);

// The figures of the data set's "scores.dat".
Result<Figures> read_figures(const DataSet& data);

// The screen's picture on `page`, as the program shows it.
void draw_bilan_page(PageMemory& page, const Figures& figures);
Status write_bilan_png(const std::filesystem::path& file, const Figures& figures);

// The whole program on the display, until a click or a key; ends with System::end.
[[noreturn]] void run_bilan(System& system, const DataSet& data);

}  // namespace numerix
