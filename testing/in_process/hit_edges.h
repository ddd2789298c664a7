#pragma once
// The points that show where a button acts: the four inner corners of its hit rectangle, where
// a press and release acts, and one pixel outside the middle of each side, where it does not.

#include <array>

#include "gfx/geometry.h"

namespace numerix::testing {

struct HitEdges {
    std::array<Point, 4> inside;
    std::array<Point, 4> outside;
};

constexpr HitEdges hit_edges(Rect hit) {
    const Point middle{(hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2};
    return {.inside = {{{hit.left, hit.top},
                        {hit.right, hit.top},
                        {hit.left, hit.bottom},
                        {hit.right, hit.bottom}}},
            .outside = {{{hit.left - 1, middle.y},
                         {hit.right + 1, middle.y},
                         {middle.x, hit.top - 1},
                         {middle.x, hit.bottom + 1}}}};
}

}  // namespace numerix::testing
