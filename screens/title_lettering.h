#pragma once
// The title NUMERIX in serif capitals made of single pixels: one fixed path of relative steps,
// drawn from the last point in the current colour. The caller plots the start pixel, the top-left
// corner of the lettering; the path then visits every pixel of the seven letters and ends on the
// bottom-right corner, (title_width - 1, title_height - 1) from the start.

#include <cstdint>
#include <span>

#include "gfx/canvas.h"

namespace numerix {

constexpr int title_height = 14;
constexpr int title_width = 105;

// One step of the path: the pixel reached is plotted. Inside a letter a step goes to one of the
// eight neighbours; the step from one letter to the next jumps the gap between them.
struct TitleStep {
    std::int8_t dx = 0;
    std::int8_t dy = 0;
};

// The steps after the start pixel.
std::span<const TitleStep> title_lettering_steps();

// Whether the lettering has a pixel at `p`, relative to the start point.
bool title_lettering_pixel(Point p);

void title_lettering(Canvas& canvas);

}  // namespace numerix
