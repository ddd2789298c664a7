#include <array>

#include "screens.h"

namespace numerix {
namespace {

// The rounded ends are filled by concentric circles; these steps put single pixels into the
// gaps the circles leave, each from the one before, starting at the plotted point.
constexpr std::array<Point, 10> left_end_steps = {
    {{4, 3}, {-1, 1}, {3, 0}, {-2, 2}, {3, 1}, {0, 2}, {-3, 1}, {-1, 2}, {3, 0}, {-2, 1}}};

void fill_end_gaps(Canvas& canvas, Point start, int direction) {
    canvas.set_colour(Colour::dark_grey);
    canvas.plot(start);
    canvas.set_colour(Colour::blue);
    for (const Point step : left_end_steps) {
        canvas.plot_step(direction * step.x, step.y);
    }
}

// Paints colour 0 over where a shadow below and to the right of the bar would be.
void clear_bar_shadow(Canvas& canvas) {
    canvas.set_colour(Colour::black);
    canvas.line({44, 353}, {417, 353});
    canvas.line({46, 354}, {417, 354});
    canvas.circle({417, 345}, 8);
    canvas.circle({418, 346}, 8);
    for (const Point p : {Point{417, 354}, Point{420, 353}, Point{422, 352}, Point{423, 351},
                          Point{424, 350}, Point{425, 348}}) {
        canvas.plot(p);
    }
    canvas.box({45, 338}, {415, 350});
}

void bar(Canvas& canvas) {
    canvas.set_colour(Colour::blue);
    canvas.box({44, 337}, {416, 351});
    canvas.box({43, 336}, {417, 352});
    for (int radius = 8; radius >= 1; --radius) {
        canvas.circle({43, 344}, radius);
        canvas.circle({417, 344}, radius);
    }
    fill_end_gaps(canvas, {35, 336}, 1);
    fill_end_gaps(canvas, {425, 336}, -1);

    // Grey face, its black edge and its highlight.
    canvas.set_colour(Colour::light_grey);
    for (int y = 339; y <= 349; ++y) {
        canvas.line({46, y}, {414, y});
    }
    canvas.set_colour(Colour::black);
    canvas.box({45, 338}, {415, 350});
    canvas.set_colour(Colour::white);
    canvas.line({46, 341}, {414, 341});
}

void five_row_box(Canvas& canvas) {
    canvas.box({453, 262}, {623, 424}, Colour::blue);
    canvas.box({454, 263}, {622, 423}, Colour::blue);
    canvas.box({455, 264}, {621, 422}, Colour::blue);
    canvas.box({456, 265}, {620, 421}, Colour::dark_grey);
    canvas.filled_box({457, 266}, {619, 420}, Colour::black);

    canvas.set_colour(Colour::dark_grey);
    for (const int y : {295, 327, 359, 391}) {
        canvas.line({456, y}, {620, y});
    }
}

}  // namespace

void arcs(System& system) {
    Canvas& screen = system.screen();
    screen.select_graphics_mode();
    clear_bar_shadow(screen);
    bar(screen);
    five_row_box(screen);
}

}  // namespace numerix
