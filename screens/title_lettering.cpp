/*
 * Turns seven letter pictures into one path at compile time and replays it on a canvas. Each
 * picture is checked, then walked along a shortest route from its first to its last pixel with
 * detours to everything off that route. The walks are laid side by side and turned into relative
 * steps. Drawing plots those steps, while the pixel query reads the pictures directly, so a
 * changed picture alters both.
 */
#include "title_lettering.h"

#include <array>
#include <string_view>

namespace numerix {
namespace {

// Each letter as it looks, one character per pixel. Main strokes are two pixels wide, hairlines
// and serifs one.
using LetterPicture = std::array<std::string_view, title_height>;

// title_width in the header must follow this value: 93 columns of letters plus 6 gaps of 2 make
// 105.
constexpr int letter_gap = 2;

constexpr std::array<LetterPicture, 7> letters = {{
    {
        "####.....#####",  // N
        "..###......#..",
        "..###......#..",
        "..#.##.....#..",
        "..#.##.....#..",
        "..#..##....#..",
        "..#...##...#..",
        "..#...##...#..",
        "..#....##..#..",
        "..#.....##.#..",
        "..#.....##.#..",
        "..#......###..",
        "..#......###..",
        "#####.....##..",
    },
    {
        "######..#####",  // U
        "..##......#..",
        "..##......#..",
        "..##......#..",
        "..##......#..",
        "..##......#..",
        "..##......#..",
        "..##......#..",
        "..##......#..",
        "..##......#..",
        "..##......#..",
        "...##....#...",
        "....##..##...",
        ".....####....",
    },
    {
        "####.......####",  // M
        "..##.......##..",
        "..###.....###..",
        "..#.##...#.##..",
        "..#.##...#.##..",
        "..#..##.#..##..",
        "..#..##.#..##..",
        "..#...###..##..",
        "..#...###..##..",
        "..#....#...##..",
        "..#....#...##..",
        "..#........##..",
        "..#........##..",
        "#####....######",
    },
    {
        "############.",  // E
        "..##.......#.",
        "..##........#",
        "..##.........",
        "..##.........",
        "..##....#....",
        "..#######....",
        "..##....#....",
        "..##.........",
        "..##.........",
        "..##.........",
        "..##........#",
        "..##.......#.",
        "#############",
    },
    {
        "#########....",  // R
        "..##.....##..",
        "..##......##.",
        "..##......##.",
        "..##......##.",
        "..##.....##..",
        "..########...",
        "..##...##....",
        "..##....##...",
        "..##....##...",
        "..##.....##..",
        "..##.....##..",
        "..##......##.",
        "######....###",
    },
    {
        "############",  // I
        "....####....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        "....####....",
        "############",
    },
    {
        "#####...#####",  // X
        "..##......#..",
        "...##....#...",
        "...##....#...",
        "....##..#....",
        ".....###.....",
        ".....###.....",
        "......##.....",
        "......##.....",
        ".....#.##....",
        "....#...##...",
        "....#...##...",
        "...#.....##..",
        ".#####.######",
    },
}};

constexpr int max_letter_width = 15;
constexpr int max_letter_pixels = max_letter_width * title_height;

constexpr int letter_width(const LetterPicture& letter) {
    return static_cast<int>(letter[0].size());
}

// Points outside the picture count as blank, so callers can ask about neighbours and gap columns
// without their own bounds check.
constexpr bool inked(const LetterPicture& letter, Point p) {
    return p.x >= 0 && p.x < letter_width(letter) && p.y >= 0 && p.y < title_height &&
           letter[static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.x)] == '#';
}

// The pixels the path goes through, relative to the start point, in order. Revisits are allowed:
// they plot the same colour again.
struct Walk {
    // A letter adds one point per spine pixel and two per pixel off it, the arrival and the step
    // back, so twice the cell count is enough: 2 * 210 * 7 = 2940.
    std::array<Point, 2 * max_letter_pixels * letters.size()> points{};
    int count = 0;

    constexpr void add(Point p) { points[static_cast<std::size_t>(count++)] = p; }
};

constexpr std::array<Point, 8> neighbours = {
    {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};

// Walks one letter placed `left` pixels right of the start point, from its first pixel (leftmost
// column, topmost) to its last (rightmost column, bottommost), through every pixel. The shortest
// way between the two is the spine; at each spine pixel the walk tours whatever it can still reach
// off the spine and comes back before it moves on, so it ends on the last pixel.
constexpr void walk_letter(const LetterPicture& letter, int left, Walk& walk) {
    const int width = letter_width(letter);
    if (width < 12 || width > max_letter_width) {
        // During constant evaluation a throw is a compile error, so a malformed picture stops the
        // build.
        throw "a letter is 12 to 15 pixels wide";
    }
    for (const std::string_view row : letter) {
        if (static_cast<int>(row.size()) != width) {
            throw "every row of a letter has the same width";
        }
    }
    const auto index = [width](Point p) { return static_cast<std::size_t>(p.y * width + p.x); };

    Point first{-1, -1};
    Point last{-1, -1};
    int pixels = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < title_height; ++y) {
            if (inked(letter, {x, y})) {
                if (first.x < 0) {
                    first = {x, y};
                }
                last = {x, y};
                ++pixels;
            }
        }
    }

    // Breadth first from the first pixel, so the spine is a shortest way to the last.
    std::array<Point, max_letter_pixels> parent{};
    std::array<bool, max_letter_pixels> seen{};
    std::array<Point, max_letter_pixels> queue{};
    std::size_t head = 0;
    std::size_t tail = 0;
    queue[tail++] = first;
    seen[index(first)] = true;
    while (head < tail) {
        const Point p = queue[head++];
        for (const Point step : neighbours) {
            const Point n = p + step;
            if (inked(letter, n) && !seen[index(n)]) {
                // Marked when queued, not when taken out, so a pixel enters the queue only once
                // and the array cannot overflow.
                seen[index(n)] = true;
                parent[index(n)] = p;
                queue[tail++] = n;
            }
        }
    }
    // tail now counts the pixels reached from the first one; fewer than all means a separate piece
    // the walk could not visit.
    if (static_cast<int>(tail) != pixels) {
        throw "a letter is one connected stroke";
    }

    std::array<Point, max_letter_pixels> spine{};
    std::size_t spine_length = 0;
    std::array<bool, max_letter_pixels> visited{};
    // Follows parents back from the end, so the spine is stored last to first. The first pixel has
    // no parent, so the loop must break before looking one up.
    for (Point p = last;; p = parent[index(p)]) {
        spine[spine_length++] = p;
        // The whole spine is marked before a detour starts, so no detour can use up a spine pixel.
        visited[index(p)] = true;
        if (p == first) {
            break;
        }
    }

    const Point offset{left, 0};
    std::array<Point, max_letter_pixels> stack{};
    // Counts down to put the spine back in walking order; testing before the decrement ends the
    // loop before the unsigned index can wrap.
    for (std::size_t s = spine_length; s-- > 0;) {
        walk.add(spine[s] + offset);
        std::size_t depth = 0;
        stack[depth++] = spine[s];
        while (depth > 0) {
            const Point p = stack[depth - 1];
            bool advanced = false;
            for (const Point step : neighbours) {
                const Point n = p + step;
                if (inked(letter, n) && !visited[index(n)]) {
                    visited[index(n)] = true;
                    stack[depth++] = n;
                    walk.add(n + offset);
                    advanced = true;
                    break;
                }
            }
            // A dead end pops its pixel and adds the one beneath, so the way back is also made of
            // neighbour steps. At depth 0 nothing is added, as the path already stands on the
            // spine pixel.
            if (!advanced && --depth > 0) {
                walk.add(stack[depth - 1] + offset);
            }
        }
    }
}

constexpr Walk title_walk() {
    Walk walk;
    int left = 0;
    for (const LetterPicture& letter : letters) {
        walk_letter(letter, left, walk);
        // The letters start at x 0, 16, 31, 48, 63, 78 and 92.
        left += letter_width(letter) + letter_gap;
    }
    return walk;
}

constexpr Walk title_path = title_walk();

static_assert(title_path.points[0] == Point{0, 0}, "the start pixel is the top-left corner");
static_assert(title_path.points[static_cast<std::size_t>(title_path.count - 1)] ==
                  Point{title_width - 1, title_height - 1},
              "the path ends on the bottom-right corner");

// There is one step fewer than points. The jump from the third letter to the fourth, (45, 13) to
// (48, 0), gives (3, -13), well within int8_t.
constexpr auto steps = [] {
    std::array<TitleStep, static_cast<std::size_t>(title_path.count - 1)> result{};
    for (std::size_t i = 0; i < result.size(); ++i) {
        const Point step = title_path.points[i + 1] - title_path.points[i];
        result[i] = {static_cast<std::int8_t>(step.x), static_cast<std::int8_t>(step.y)};
    }
    return result;
}();

}  // namespace

std::span<const TitleStep> title_lettering_steps() {
    return steps;
}

bool title_lettering_pixel(Point p) {
    int left = 0;
    for (const LetterPicture& letter : letters) {
        // Picks the first letter that ends right of p.x. A gap column falls to the next letter
        // with a negative offset: x 14 becomes 14 - 16 = -2, which inked reports as blank.
        if (p.x < left + letter_width(letter)) {
            return inked(letter, {p.x - left, p.y});
        }
        left += letter_width(letter) + letter_gap;
    }
    return false;
}

// Steps count from the canvas's last point, so a call that moves it between the start plot and
// this one would shift the lettering.
void title_lettering(Canvas& canvas) {
    for (const TitleStep step : steps) {
        canvas.plot_step(step.dx, step.dy);
    }
}

}  // namespace numerix
