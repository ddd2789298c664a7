#pragma once
// The letters of the word glyphs: a bold serif face, 2-pixel stems, 1-pixel horizontals, foot
// serifs; small letters 7 rows high, capitals and ascenders 10, g's descender 3 below the base
// line. Each picture's start and end marks are those the words chain them by (pixel_path.h).

#include "pixel_path.h"

namespace numerix::letters {

// Capital A: from the left foot to the right one; the thin stroke on the left, as in the v.
inline constexpr PixelPath A = glyph_path<R"(
....#.....
....##....
...###....
...#.##...
..#..##...
..#...##..
.#######..
.#....##..
#......##.
s##..###E.)">;

// Capital B: from the bottom left, ends top right, its bowls closed on the stem as the R's.
inline constexpr PixelPath B = glyph_path<R"(
######E.
.##...##
.##...##
.##..##.
.#####..
.##..##.
.##...##
.##...##
.##..##.
s#####..)">;

// Capital E: from the bottom left, ends top right.
inline constexpr PixelPath E = glyph_path<R"(
######E
.##...#
.##....
.##.#..
.####..
.##.#..
.##....
.##...#
.##..##
s######)">;

// Capital R: its own pixels start one column right of the start point, whose pixel the word's
// move plots as the left end of the foot serif.
inline constexpr PixelPath R = glyph_path<R"(
.#####E..
..##..##.
..##...##
..##..##.
..#####..
..##.##..
..##..##.
..##..##.
..##...##
s###..###)">;

// Effacer's capital E, one column narrower than entry's.
inline constexpr PixelPath E_narrow = glyph_path<R"(
#####E
.##..#
.##...
.##.#.
.####.
.##.#.
.##...
.##..#
.##.##
s#####)">;

inline constexpr PixelPath F = glyph_path<R"(
######E
.##...#
.##....
.##.#..
.####..
.##.#..
.##....
.##....
.##....
s###...)">;

// Capital J: from the left end of its top serif to the end of its hook.
inline constexpr PixelPath J = glyph_path<R"(
.s####
...##.
...##.
...##.
...##.
...##.
...##.
#..##.
##.##.
.#E#..)">;

// Capital T: from the left end of the foot serif, up the stem, ends at the bar's left end.
inline constexpr PixelPath T = glyph_path<R"(
E#######
#..##..#
...##...
...##...
...##...
...##...
...##...
...##...
...##...
.s####..)">;

// Capital Q: from the top of the bowl to the end of its tail, two rows below the base line.
inline constexpr PixelPath Q = glyph_path<R"(
..s####..
.##...##.
##.....##
##.....##
##.....##
##.....##
##.....##
##.....##
.##...##.
..#####..
....##...
.....##E.)">;

// Capital S: from the bottom left to the bottom right.
inline constexpr PixelPath S = glyph_path<R"(
..####.
.##..##
##....#
###....
.####..
...###.
.....##
#....##
##..##.
.s##E..)">;

// Capital O: from the top to the bottom.
inline constexpr PixelPath O = glyph_path<R"(
..s###..
.##..##.
##....##
##....##
##....##
##....##
##....##
##....##
.##..##.
..###E..)">;

// Capital V: from the top of its left serif to its point.
inline constexpr PixelPath V = glyph_path<R"(
S##...###
.##....#.
.##....#.
..##...#.
..##..#..
...##.#..
...##.#..
....###..
....##...
....#E...)">;

// Small letters. Top-left starts sit on the x-height's first row, bottom starts on the base line.
inline constexpr PixelPath n = glyph_path<R"(
s#.##..
.###.##
.##..##
.##..##
.##..##
.##..##
###.##E)">;

inline constexpr PixelPath h = glyph_path<R"(
##.....
.##....
.##....
.##.##.
.###.##
.##..##
.##..##
.##..##
.##..##
s##.##E)">;

inline constexpr PixelPath t = glyph_path<R"(
...E...
..##...
..##...
######.
..##...
..##...
..##...
..##...
..##..#
...s##.)">;

inline constexpr PixelPath r = glyph_path<R"(
s#.###.
.###.##
.##....
.##....
.##....
.##....
###E...)">;

inline constexpr PixelPath c = glyph_path<R"(
.s####.
##...##
##.....
##.....
##.....
##...##
.####E.)">;

inline constexpr PixelPath o = glyph_path<R"(
.s####.
##...##
##...##
##...##
##...##
##...##
.####E.)">;

inline constexpr PixelPath i = glyph_path<R"(
.#E.
.##.
....
###.
.##.
.##.
.##.
.##.
.##.
s###)">;

// Small j: the i's stem and dot, its descender hooked to the left three rows below the base line.
inline constexpr PixelPath j = glyph_path<R"(
..#E
..##
....
.###
..##
..##
..##
..##
..##
..##
..##
s.##
.##.)">;

inline constexpr PixelPath l = glyph_path<R"(
##..
.##.
.##.
.##.
.##.
.##.
.##.
.##.
.##.
s##E)">;

inline constexpr PixelPath e = glyph_path<R"(
.####E.
##...##
#######
##.....
##.....
##...##
.s####.)">;

inline constexpr PixelPath a = glyph_path<R"(
.###E..
#..###.
....##.
.#####.
##..##.
##..##.
.s###.#)">;

inline constexpr PixelPath g = glyph_path<R"(
.s####.
##..###
##...##
##...##
##..###
.###.##
.....##
.....##
#...##.
.###E..)">;

inline constexpr PixelPath s = glyph_path<R"(
..###E.
.##..#.
.###...
..####.
....###
#....##
.s####.)">;

inline constexpr PixelPath u = glyph_path<R"(
##..#E.
##..##.
##..##.
##..##.
##..##.
##.###.
.s##.##)">;

inline constexpr PixelPath v = glyph_path<R"(
S##.###
.##..#.
.##..#.
..##.#.
..###..
...##..
...#E..)">;

inline constexpr PixelPath d = glyph_path<R"(
...##E.
....##.
....##.
.####..
##.###.
##..##.
##..##.
##..##.
##.###.
.s##.##)">;

inline constexpr PixelPath f = glyph_path<R"(
..##E.
.##..#
.##...
#####.
.##...
.##...
.##...
.##...
.##...
s###..)">;

}  // namespace numerix::letters
