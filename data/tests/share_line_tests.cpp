// The line a player of the day's draw shares: the number reached or how near, the steps, the
// seconds and the points, never the steps themselves.

#include "data/share_line.h"

#include <gtest/gtest.h>

namespace numerix {
namespace {

ScoreLine daily_round(std::int64_t result, int score, int steps, int seconds) {
    return {4,
            357,
            result,
            score,
            steps,
            seconds,
            RoundDetails{.ended = {},
                         .values = {100, 75, 50, 25, 3, 6},
                         .hints_taken = 0,
                         .played = Played::daily,
                         .draw_date = std::chrono::year{2026} / 12 / 25}};
}

TEST(ShareLine, says_the_number_or_how_near_the_steps_the_seconds_and_the_points) {
    const struct {
        ScoreLine line;
        const char* text;
    } cases[] = {
        {daily_round(357, 10, 3, 21), "NUMERIX 2026-12-25 : 357 en 3 étapes, 21 s, 10 points"},
        {daily_round(353, 5, 3, 21), "NUMERIX 2026-12-25 : à 4 près en 3 étapes, 21 s, 5 points"},
        {daily_round(361, 7, 1, 45), "NUMERIX 2026-12-25 : à 4 près en 1 étape, 45 s, 7 points"},
        {daily_round(357, 1, 2, 9), "NUMERIX 2026-12-25 : 357 en 2 étapes, 9 s, 1 point"},
        {daily_round(357, 0, 4, 30), "NUMERIX 2026-12-25 : 357 en 4 étapes, 30 s, 0 points"},
        {daily_round(100, 0, 0, 3), "NUMERIX 2026-12-25 : à 257 près en 0 étapes, 3 s, 0 points"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(share_line(c.line), c.text);
    }
}

}  // namespace
}  // namespace numerix
