// The record screen drawn on a page in memory: the chart's bars, their colours and the days
// marked under them, the figures' words, and the screen with no round.

#include <gtest/gtest.h>

#include <memory>

#include "bilan/bilan.h"
#include "bilan/screen.h"
#include "gfx/text_grid.h"

namespace numerix {
namespace {

// Five rounds, oldest first: 10 points on 24/12, 7 the same day, 5 on 25/12, 4 on a line of
// the old form, 0 on 26/12; then a damaged line.
constexpr const char* five_rounds =
    "1,500,500,10,3,20,2026-12-24T10:00:00,100,75,3,6,2,1,0,dealt\r\n"
    "2,500,498,7,3,40,2026-12-24T12:00:00,100,75,3,6,2,1,0,dealt\r\n"
    "3,500,490,5,3,45,2026-12-25T09:00:00,1,2,3,4,5,6,0,chosen\r\n"
    "4,500,480,4,3,45\r\n"
    "5,500,400,0,3,45,2026-12-26T09:00:00,25,50,3,4,5,6,0,chosen\r\n"
    "6,500\r\n";

struct DrawnPage {
    explicit DrawnPage(std::string_view scores) {
        draw_bilan_page(*page, figures_of(score_lines_of(scores)));
    }
    std::uint8_t at(int x, int y) const { return page->at({x, y}); }
    std::string row(int text_row) const {
        return text_grid_rows(*page).at(static_cast<std::size_t>(text_row - 1));
    }
    std::unique_ptr<PageMemory> page = std::make_unique<PageMemory>();
};

constexpr std::uint8_t black = 0;
constexpr std::uint8_t light_grey = 7;

TEST(BilanScreen, each_bar_is_as_high_as_its_points_in_their_colour) {
    const DrawnPage drawn{five_rounds};
    const struct {
        int left;  // bars 18 pixels apart, 14 wide, from x 52
        int top;   // 10 pixels a point above the base line at y 336; a stub of 2 for none
        std::uint8_t colour;
    } bars[] = {
        {52, 236, 10},   // 10 points, light green
        {70, 266, 14},   // 7, yellow
        {88, 286, 6},    // 5, brown
        {106, 296, 12},  // 4, light red
        {124, 334, 12},  // 0, the stub in light red
    };
    for (const auto& bar : bars) {
        SCOPED_TRACE(::testing::Message() << "bar at " << bar.left);
        const int right = bar.left + 13;
        EXPECT_EQ(drawn.at(bar.left, 335), bar.colour);
        EXPECT_EQ(drawn.at(right, bar.top), bar.colour);
        EXPECT_EQ(drawn.at(bar.left, bar.top - 1), black);
        EXPECT_EQ(drawn.at(right + 1, 335), black);
        EXPECT_EQ(drawn.at(bar.left - 1, 300), black);
    }
    EXPECT_EQ(drawn.at(142, 335), black) << "no sixth bar";
    EXPECT_EQ(drawn.at(142, 336), 8) << "the base line, dark grey, runs under the thirty places";
    EXPECT_EQ(drawn.at(591, 336), 8);
}

// A tick under the first bar of each day, and the day under the tick where it does not run
// into the day written before it: 25/12, two bars after 24/12, is not written.
TEST(BilanScreen, the_days_are_marked_where_they_change) {
    const DrawnPage drawn{five_rounds};
    for (const auto& [x, ticked] :
         {std::pair{59, true}, {77, false}, {95, true}, {113, false}, {131, true}}) {
        EXPECT_EQ(drawn.at(x, 337), ticked ? light_grey : black) << x;
        EXPECT_EQ(drawn.at(x, 340), ticked ? light_grey : black) << x;
    }
    EXPECT_EQ(drawn.row(23), "     24/12    26/12");
}

TEST(BilanScreen, the_figures_the_table_and_the_unreadable_lines_in_words) {
    const DrawnPage drawn{five_rounds};
    EXPECT_NE(drawn.row(2).find("bilan de vos parties"), std::string::npos);
    EXPECT_NE(drawn.row(6).find("parties jouées      5"), std::string::npos) << drawn.row(6);
    EXPECT_NE(drawn.row(7).find("réponses exactes    1 (20 %)"), std::string::npos);
    EXPECT_NE(drawn.row(8).find("points en moyenne   5,2"), std::string::npos);
    // 0 large: the round of 25/12; 2 large: the first two; 4 large: none.
    EXPECT_NE(drawn.row(6).find("0          1     0 %     5,0"), std::string::npos) << drawn.row(6);
    EXPECT_NE(drawn.row(8).find("2          3    33 %     5,7"), std::string::npos) << drawn.row(8);
    EXPECT_NE(drawn.row(10).find("4          0       -       -"), std::string::npos)
        << drawn.row(10);
    EXPECT_NE(drawn.row(11).find("hors tableau (anciennes) : 1"), std::string::npos);
    EXPECT_NE(drawn.row(28).find("lignes illisibles : 1"), std::string::npos);
}

TEST(BilanScreen, with_no_round_it_says_so_instead_of_the_chart) {
    for (const char* scores : {"", "garbage\r\n"}) {
        const DrawnPage drawn{scores};
        EXPECT_NE(drawn.row(14).find("aucune partie jouée"), std::string::npos);
        EXPECT_EQ(drawn.at(52, 335), 8) << "the panel's grey: no chart";
        EXPECT_EQ(drawn.row(6).find("parties"), std::string::npos);
        EXPECT_EQ(drawn.row(28).find("lignes illisibles : 1") != std::string::npos,
                  *scores != '\0');
    }
}

}  // namespace
}  // namespace numerix
