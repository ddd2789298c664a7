/*
 * Turns the page's text cells into UTF-8 strings, one per row.
 */
#include "text_grid.h"

#include "cp850.h"

namespace numerix {

std::vector<std::string> text_grid_rows(const PageMemory& page) {
    std::vector<std::string> rows;
    for (const auto& cells : page.text) {
        std::string cp850;
        for (const TextCell& cell : cells) {
            cp850 += static_cast<char>(cell.character);
        }
        std::string row = from_cp850(cp850);
        // For an all-blank row the search gives npos, and npos + 1 wraps to 0, erasing everything.
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace numerix
