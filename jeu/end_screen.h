#pragma once
// The pieces of the end screen that a duel's end screen draws too.

#include <span>
#include <string>
#include <string_view>

#include "gfx/canvas.h"
#include "screen.h"

namespace numerix {

// A ruled panel under a title band, its rows the step panel's.
struct HeadedPanel {
    Rect inside;  // the five rows
    int first_column;
};
constexpr HeadedPanel result_panel{{249, 266, 411, 420}, 33};
constexpr HeadedPanel player_panel{jeu_screen::step_panel, jeu_screen::step_column};

// A row of a result panel: its label in cyan, its value in white.
struct ResultLine {
    const char* label;
    std::string value;
};
// The panel's title band and its rows, one line a row.
void draw_result_panel(Canvas& canvas, const HeadedPanel& panel, std::string_view title,
                       std::span<const ResultLine> lines);

}  // namespace numerix
