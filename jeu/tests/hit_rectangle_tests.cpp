// Where each of jeu's buttons acts: strictly inside its frame, at every inner edge, and not one
// pixel further out.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "round_fixture.h"
#include "testing/in_process/hit_edges.h"

namespace numerix {
namespace {

struct ButtonEdgeCase {
    const char* what;
    Rect frame;  // X, Y, W, H as designed: the button acts where X < x < X + W and Y < y < Y + H
    std::function<bool(RoundRun&, bool ended)> acted;
};

bool operator_chosen(const RoundRun& run, Operation operation) {
    return run.round.operation == operation;
}

TEST(HitRectangles, every_button_acts_at_each_inner_edge_of_its_frame_and_not_outside) {
    const ButtonEdgeCase cases[] = {
        {"+", button_frame(115, 284, 48, 32),
         [](RoundRun& run, bool) { return operator_chosen(run, Operation::add); }},
        {"-", button_frame(175, 284, 48, 32),
         [](RoundRun& run, bool) { return operator_chosen(run, Operation::subtract); }},
        {"x", button_frame(235, 284, 48, 32),
         [](RoundRun& run, bool) { return operator_chosen(run, Operation::multiply); }},
        {"/", button_frame(295, 284, 48, 32),
         [](RoundRun& run, bool) { return operator_chosen(run, Operation::divide); }},
        // With no step to take back, "Annuler" is refused with the low tone.
        {"Annuler", button_frame(490, 150, 100, 30),
         [](RoundRun& run, bool) {
             return std::count(run.device.tones.begin(), run.device.tones.end(), refusal_tone) == 1;
         }},
        {"Valider", button_frame(490, 190, 100, 30),
         [](RoundRun& run, bool ended) { return ended && run.round.end == RoundEnd::validated; }},
        {"Indice", button_frame(365, 43, 68, 24),
         [](RoundRun& run, bool) { return run.round.hints_taken == 1; }},
    };
    for (const ButtonEdgeCase& c : cases) {
        const testing::HitEdges edges = testing::hit_edges(c.frame.grown(-1));
        for (const bool inside : {true, false}) {
            for (const Point p : inside ? edges.inside : edges.outside) {
                SCOPED_TRACE(::testing::Message() << c.what << " at " << p.x << ", " << p.y);
                RoundRun run;
                run.start();
                run.click_place(0);  // so that an operator may be chosen
                run.click(p);
                const bool ended = run.poll();
                EXPECT_EQ(c.acted(run, ended), inside);
            }
        }
    }
}

}  // namespace
}  // namespace numerix
