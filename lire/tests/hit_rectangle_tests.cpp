// Where each of lire's buttons acts: strictly inside its frame, at every inner edge, and not one
// pixel further out.

#include <functional>
#include <string>
#include <vector>

#include "lire_fixture.h"
#include "testing/in_process/hit_edges.h"

namespace numerix {
namespace {

// One run of the polling loop in a fresh data folder of records 1, 2 and 3.
struct ButtonRun : LireTest {
    using LireTest::click;
    using LireTest::press_enter;
    using LireTest::runs;
    using LireTest::state;
    using LireTest::text_at;

    ButtonRun() {
        write_data(sample_records({1, 2, 3}));
        start();
    }
    void TestBody() override {}
    std::optional<LoopEnd> poll_once() { return poll(); }
};

bool ran(const ButtonRun& run, const std::string& name) {
    for (const ExternalRun& external : run.runs) {
        if (external.name == name) {
            return true;
        }
    }
    return false;
}

struct ButtonEdgeCase {
    const char* what;
    Rect frame;  // X, Y, W, H as designed: the button acts where X < x < X + W and Y < y < Y + H
    bool record_shown_first;
    std::function<bool(ButtonRun&, std::optional<LoopEnd>)> acted;
};

TEST(HitRectangles, every_button_acts_at_each_inner_edge_of_its_frame_and_not_outside) {
    const ButtonEdgeCase cases[] = {
        {"question mark", button_frame(570, 100, 20, 30), true,
         [](ButtonRun& run, auto) { return ran(run, "calcul.exe"); }},
        {"next", button_frame(372, 361, 27, 14), false,
         [](ButtonRun& run, auto) { return run.state.current_number == 2; }},
        {"previous", button_frame(372, 375, 27, 14), false,
         [](ButtonRun& run, auto) { return run.state.current_number == 3; }},
        {"renumber", button_frame(524, 235, 27, 20), false,
         [](ButtonRun&, std::optional<LoopEnd> end) { return end == LoopEnd::restart; }},
        {"Effacer", button_frame(88, 374, 120, 27), false,
         [](ButtonRun& run, auto) { return run.text_at(22, 61, 14) == "fichier effacé"; }},
        {"Ouvrir", button_frame(88, 347, 120, 27), false,
         [](ButtonRun& run, auto) { return ran(run, "affiche.exe"); }},
        {"Retour", button_frame(490, 130, 100, 30), false,
         [](ButtonRun&, std::optional<LoopEnd> end) { return end == LoopEnd::exit; }},
        {"Jouer", button_frame(490, 100, 80, 30), true,
         [](ButtonRun&, std::optional<LoopEnd> end) { return end == LoopEnd::exit; }},
    };
    for (const ButtonEdgeCase& c : cases) {
        const testing::HitEdges edges = testing::hit_edges(c.frame.grown(-1));
        for (const bool inside : {true, false}) {
            for (const Point p : inside ? edges.inside : edges.outside) {
                SCOPED_TRACE(::testing::Message() << c.what << " at " << p.x << ", " << p.y);
                ButtonRun run;
                if (c.record_shown_first) {
                    run.press_enter();
                }
                run.click(p);
                const std::optional<LoopEnd> end = run.poll_once();
                EXPECT_EQ(c.acted(run, end), inside);
            }
        }
    }
}

}  // namespace
}  // namespace numerix
