#pragma once
// Glyphs as small pictures, traced at compile time into fixed paths of single-pixel steps.
//
// A picture is a raw string of rows, one character per pixel:
//   '#'  a pixel of the glyph
//   'S'  the start point, a pixel the glyph plots itself (its first step is (0, 0))
//   's'  the start point, which the glyph does not plot: a caller that chains glyphs reaches it
//        with a move that plots it, so in a word it is a pixel of the letter all the same
//   'E'  the end point, the pixel plotted last
//   '.'  nothing
// The path visits every pixel once, always going on to the nearest pixel not yet plotted, and
// the end pixel last, so the glyph leaves the last point there.

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>

#include "gfx/canvas.h"

namespace numerix {

struct PixelStep {
    int dx = 0;
    int dy = 0;
};

// A traced glyph: its steps and its end point, relative to the start point.
struct PixelPath {
    std::span<const PixelStep> steps;
    Point end;
};

// Draws the path from the last point in the current colour.
void draw_path(Canvas& canvas, const PixelPath& path);

namespace picture_detail {

constexpr bool is_pixel(char c) {
    return c == '#' || c == 'S' || c == 'E';
}

// The picture's cells, the leading newline of a raw string dropped; calls `visit(column, row, c)`.
template <typename Visit>
constexpr void for_each_cell(std::string_view picture, Visit visit) {
    if (!picture.empty() && picture.front() == '\n') {
        picture.remove_prefix(1);
    }
    int row = 0;
    int column = 0;
    for (char c : picture) {
        if (c == '\n') {
            ++row;
            column = 0;
            continue;
        }
        visit(column, row, c);
        ++column;
    }
}

constexpr int count_of(std::string_view picture, char wanted) {
    int count = 0;
    for_each_cell(picture, [&](int, int, char c) { count += c == wanted ? 1 : 0; });
    return count;
}

constexpr int chebyshev(Point a, Point b) {
    const int dx = a.x > b.x ? a.x - b.x : b.x - a.x;
    const int dy = a.y > b.y ? a.y - b.y : b.y - a.y;
    return dx > dy ? dx : dy;
}

constexpr int squared(Point a, Point b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

template <std::size_t N>
struct Traced {
    std::array<PixelStep, N> steps{};
    Point end{};
};

}  // namespace picture_detail

constexpr std::size_t step_count(std::string_view picture) {
    int pixels = 0;
    picture_detail::for_each_cell(
        picture, [&](int, int, char c) { pixels += picture_detail::is_pixel(c) ? 1 : 0; });
    return static_cast<std::size_t>(pixels);
}

template <std::size_t N>
constexpr picture_detail::Traced<N> trace(std::string_view picture) {
    using namespace picture_detail;
    if (count_of(picture, 'S') + count_of(picture, 's') != 1 || count_of(picture, 'E') != 1) {
        throw std::logic_error("a glyph picture needs one start mark and one end mark");
    }
    std::array<Point, N> pixels{};
    std::array<bool, N> plotted{};
    std::size_t count = 0;
    Point start{};
    Point end{};
    for_each_cell(picture, [&](int column, int row, char c) {
        if (c == 'S' || c == 's') {
            start = {column, row};
        }
        if (c == 'E') {
            end = {column, row};
        }
        if (is_pixel(c) && c != 'E') {
            pixels[count++] = {column, row};
        }
    });

    Traced<N> traced;
    Point at = start;
    for (std::size_t step = 0; step + 1 < N; ++step) {
        std::size_t best = N;
        for (std::size_t i = 0; i < count; ++i) {
            if (plotted[i]) {
                continue;
            }
            // The nearest (a plotted start pixel is at distance 0, so it comes first), the
            // straighter of two equally near ones, the first in reading order on a tie.
            const bool better = best == N ||
                                chebyshev(at, pixels[i]) < chebyshev(at, pixels[best]) ||
                                (chebyshev(at, pixels[i]) == chebyshev(at, pixels[best]) &&
                                 squared(at, pixels[i]) < squared(at, pixels[best]));
            if (better) {
                best = i;
            }
        }
        plotted[best] = true;
        traced.steps[step] = {pixels[best].x - at.x, pixels[best].y - at.y};
        at = pixels[best];
    }
    traced.steps[N - 1] = {end.x - at.x, end.y - at.y};
    traced.end = end - start;
    return traced;
}

// One traced picture per distinct picture text, with static storage for its steps.
template <std::size_t N>
struct GlyphPicture {
    char text[N]{};
    consteval GlyphPicture(const char (&source)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            text[i] = source[i];
        }
    }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

template <GlyphPicture picture>
inline constexpr auto traced_picture = trace<step_count(picture.view())>(picture.view());

template <GlyphPicture picture>
inline constexpr PixelPath glyph_path{traced_picture<picture>.steps, traced_picture<picture>.end};

}  // namespace numerix
