// What the player's road hears from jeu: the line of a round and, after it, "Encore".

#include <gtest/gtest.h>

#include "launcher/road.h"

namespace numerix {
namespace {

TEST(Road, jeus_report_gives_the_rounds_line_and_whether_encore_was_asked_for) {
    const ScoreLine line{1, 458, 450, 5, 2, 12};
    const struct {
        std::string text;
        std::vector<ScoreLine> lines;
        bool encore;
    } cases[] = {
        {"", {}, false},
        {"1,458,450,5,2,12\r\n", {line}, false},
        {"1,458,450,5,2,12\r\nencore\n", {line}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Result<RoundReport> report = round_report_of(c.text);
        ASSERT_TRUE(report) << report.error().describe();
        EXPECT_EQ(report->lines, c.lines);
        EXPECT_EQ(report->encore, c.encore);
    }
    EXPECT_FALSE(round_report_of("encore\n1,458,450,5,2,12\r\n")) << "Encore comes after the line";
}

}  // namespace
}  // namespace numerix
