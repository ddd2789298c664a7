#include <array>

#include "screens.h"

namespace numerix {
namespace {

// A point that moves with the step counter: base + t * per_step.
struct MovingPoint {
    Point base;
    Point per_step;

    constexpr Point at(int t) const { return {base.x + t * per_step.x, base.y + t * per_step.y}; }
};

struct MovingLine {
    MovingPoint from, to;
};

enum class ColourRule { keep, set_before_phase, set_every_step };

struct Phase {
    Colour colour;
    ColourRule rule;
    int first_t, last_t;
    std::array<MovingLine, 2> lines;  // drawn in this order at every step
    double pause_counts;
};

constexpr Point apex{231, 125};

// A line from the apex to a moving end point (x + t * dx, y + t * dy).
constexpr MovingLine from_apex(int x, int y, int dx, int dy) {
    return {{apex, {0, 0}}, {{x, y}, {dx, dy}}};
}

// A column of the bar, y 121 to 125, at x + t * dx.
constexpr MovingLine bar_column(int x, int dx) {
    return {{{x, 121}, {dx, 0}}, {{x, 125}, {dx, 0}}};
}

using enum ColourRule;

// Red grows the bar from its middle, swings down both side edges and sweeps the bottom edge from
// the corners to the middle; dark grey retraces the same lines in the opposite order.
// clang-format off
constexpr std::array<Phase, 6> phases = {{
    // colour           rule              t from..to  lines at each step, in order                                pause
    {Colour::red,       keep,             0,  220, {bar_column(225, 1),           bar_column(235, -1)},         5000},
    {Colour::red,       keep,             1,  175, {from_apex(445, 125, 0, 1),    from_apex(15, 125, 0, 1)},    2500},
    {Colour::red,       keep,             15, 230, {from_apex(460, 300, -1, 0),   from_apex(0, 300, 1, 0)},     2000},
    {Colour::dark_grey, set_before_phase, 15, 230, {from_apex(215, 300, 1, 0),    from_apex(245, 300, -1, 0)},  2000},
    {Colour::dark_grey, set_every_step,   1,  175, {from_apex(445, 300, 0, -1),   from_apex(15, 300, 0, -1)},   2500},
    {Colour::dark_grey, keep,             1,  215, {bar_column(14, 1),            bar_column(446, -1)},         5000},
}};
// clang-format on

void run_phase(System& system, const Phase& phase) {
    Canvas& screen = system.screen();
    if (phase.rule == set_before_phase) {
        screen.set_colour(phase.colour);
    }
    for (int t = phase.first_t; t <= phase.last_t; ++t) {
        if (phase.rule == set_every_step) {
            screen.set_colour(phase.colour);
        }
        for (const MovingLine& line : phase.lines) {
            screen.line(line.from.at(t), line.to.at(t));
        }
        system.delay_counts(phase.pause_counts);
    }
}

}  // namespace

void wipe(System& system) {
    Canvas& screen = system.screen();
    screen.select_graphics_mode();
    screen.set_colour(Colour::red);
    screen.line({230, 121}, {230, 125});
    for (const Phase& phase : phases) {
        run_phase(system, phase);
    }
    screen.line({230, 121}, {230, 125});
}

}  // namespace numerix
