#pragma once
// Texts of "scores.dat" for the tests of the record screen and of numerix stats: the old form,
// the new form, damaged lines and many rounds.

#include <string>

namespace numerix::testing {

// `count` rounds of the new form, a few a day from 2026-12-20, their points, exactness and
// number of large values going round in patterns; every `damaged_every`-th line (none when 0)
// is followed by a damaged one.
inline std::string history_scores(int count, int damaged_every = 0) {
    constexpr const char* values[] = {"1,2,3,4,5,6", "100,2,3,4,5,6", "100,75,3,4,5,6",
                                      "100,75,50,4,5,6", "100,75,50,25,5,6"};
    constexpr int points[] = {10, 7, 3, 10, 5, 10, 0, 8, 10, 6, 10};
    std::string text;
    for (int i = 0; i < count; ++i) {
        const int score = points[i % 11];
        const int day = 20 + (i / 7) % 9;
        text += std::to_string(i % 999 + 1) + ",500," + (score == 10 ? "500" : "497") + "," +
                std::to_string(score) + ",3," + std::to_string(10 + i % 30) + ",2026-12-" +
                std::to_string(day) + "T1" + std::to_string(i % 10) + ":00:00," + values[i % 5] +
                ",0," + (i % 3 == 0 ? "chosen" : "dealt") + "\r\n";
        if (damaged_every > 0 && i % damaged_every == 0) {
            text += "7,500,x\r\n";
        }
    }
    return text;
}

inline std::string old_form_scores() {
    return "1,357,357,10,3,20\r\n2,400,395,5,3,40\r\n3,812,800,0,5,45\r\n";
}

}  // namespace numerix::testing
