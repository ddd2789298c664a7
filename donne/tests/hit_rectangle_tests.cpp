// Where each of the deal screen's buttons acts: strictly inside its frame, at every inner edge,
// and not one pixel further out.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "data/puzzle_record.h"
#include "data/scores.h"
#include "donne/donne.h"
#include "solver/daily.h"
#include "testing/clear_of_midnight.h"
#include "testing/in_process/hit_edges.h"
#include "testing/in_process/scripted_device.h"
#include "testing/temp_folder.h"
#include "toolkit/buttons.h"

namespace numerix {
namespace {

// The deal screen in process, its choices 0 large values, 30 seconds, any draw, after one
// click at `p`.
struct DealRun {
    // Calls the parts of run_donne itself, with a script of one click. A click that does not end
    // the screen leaves the loop asking for more input, so ScriptExhausted is an expected end
    // here.
    explicit DealRun(Point p) {
        EXPECT_TRUE(data.initialise());
        // These choices differ from what each choice button in the test sets, so a hit always
        // shows as a change.
        state.kept = DealSettings{0, 30, false};
        draw_deal_screen(state);
        set_up_traps(state);
        device.queue_click(p);
        try {
            polling_loop(state);
        } catch (const ScriptExhausted&) {
        }
    }

    // The draws dealt, after the placeholder.
    std::vector<Record> dealt() {
        Result<std::vector<Record>> records = data.records();
        EXPECT_TRUE(records) << records.error().describe();
        std::vector<Record> all = records ? *records : std::vector<Record>{};
        all.erase(all.begin());
        return all;
    }

    // The order matters: the system is built on the device, the data set on the folder's path, and
    // the state on the system and the data set, each declared before its user.
    testing::TempFolder folder;
    ScriptedDevice device;
    System system{device};
    DataSet data{folder.path()};
    DonneState state{system, data};
};

// With 0 large values chosen, all six numbers must be 10 or less.
bool dealt_by_the_choices(DealRun& run) {
    const std::vector<Record> dealt = run.dealt();
    return run.state.done && dealt.size() == 1 &&
           std::all_of(dealt[0].values.begin(), dealt[0].values.begin() + 6,
                       [](int value) { return value <= 10; });
}

// Solves for today's draw again and compares its values and target with the record, whose target
// is kept as three digits: 4, 1 and 7 make 417. The date is read a second time here, so the click
// and this check must fall on the same day.
bool dealt_the_days_draw(DealRun& run) {
    const std::vector<Record> dealt = run.dealt();
    Solver solver;
    const Puzzle today = daily_puzzle(local_date_today(), solver);
    return run.state.done && dealt.size() == 1 &&
           std::equal(today.values.begin(), today.values.end(), dealt[0].values.begin()) &&
           chosen_puzzle_of(dealt[0]).digits[0] * 100 + chosen_puzzle_of(dealt[0]).digits[1] * 10 +
                   chosen_puzzle_of(dealt[0]).digits[2] ==
               today.target;
}

TEST(DealHitRectangles, every_button_acts_at_each_inner_edge_of_its_frame_and_not_outside) {
    // "Retour" also asks that no draw was dealt, since `done` alone would be true after "Jouer" as
    // well.
    const struct {
        const char* what;
        Rect
            frame;  // X, Y, W, H as designed: the button acts where X < x < X + W and Y < y < Y + H
        std::function<bool(DealRun&)> acted;
    } cases[] = {
        {"4 large values", button_frame(416, 91, 46, 24),
         [](DealRun& run) { return run.state.settings.large == 4; }},
        {"au hasard", button_frame(476, 91, 94, 24),
         [](DealRun& run) { return !run.state.settings.large; }},
        {"90 seconds", button_frame(361, 155, 46, 24),
         [](DealRun& run) { return run.state.settings.seconds == 90; }},
        {"faisable oui", button_frame(196, 219, 46, 24),
         [](DealRun& run) { return run.state.settings.solvable; }},
        {"Jouer", button_frame(80, 320, 84, 30), dealt_by_the_choices},
        {"Tirage du jour", button_frame(196, 320, 132, 30), dealt_the_days_draw},
        {"Retour", button_frame(476, 320, 96, 30),
         [](DealRun& run) { return run.state.done && run.dealt().empty(); }},
    };
    testing::wait_until_clear_of_midnight();
    for (const auto& c : cases) {
        // Shrinking the frame by 1 gives the outermost pixels that still act: for "4 large
        // values", x from 417 to 461 and y from 92 to 114.
        const testing::HitEdges edges = testing::hit_edges(c.frame.grown(-1));
        for (const bool inside : {true, false}) {
            for (const Point p : inside ? edges.inside : edges.outside) {
                SCOPED_TRACE(::testing::Message() << c.what << " at " << p.x << ", " << p.y);
                // A new run for each point, so that no choice or draw left by an earlier click can
                // pass for a hit.
                DealRun run{p};
                EXPECT_EQ(c.acted(run), inside);
            }
        }
    }
}

}  // namespace
}  // namespace numerix
