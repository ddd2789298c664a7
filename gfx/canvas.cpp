/*
 * Turns drawing calls into colour indices written straight into a page's memory. A drawing call
 * first runs the service hook, then writes pixels clipped to the page, and last raises the page's
 * change counter. Shapes also move the last point, which plot_step starts from, and the overloads
 * without a colour pass on the current one. Text keeps its own position, which must stay inside
 * the 30 x 80 grid because put_character writes its cell without a bounds check.
 */
#include "canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "cp850.h"
#include "font.h"
#include "platform/number_text.h"

namespace numerix {
namespace {

// Wide enough for the products of any two int coordinates.
__extension__ using Wide = __int128;

// The offset along the minor axis of step `i` of a line that moves `minor` along its minor axis
// while it takes `major` steps: the pixel nearest the true line, halves rounded up.
Wide minor_offset(Wide i, Wide minor, Wide major) {
    // Adding major before dividing by 2 * major rounds to nearest: with minor 3 and major 6, step
    // 1 is truly 0.5 and gives 12 / 12 = 1. The division truncates, so minor must not be negative,
    // and major must not be zero.
    return (2 * i * minor + major) / (2 * major);
}

// The pixels depend only on the pair of end points, not on their order: the line is always
// walked from the end with the smaller major coordinate. Only the steps that fall on the page
// are visited, so a line far off the page costs nothing.
void draw_line(PageMemory& page, Point from, Point to, Colour colour) {
    // Widened before subtracting, since the difference of two int coordinates may not fit an int.
    const Wide dx = Wide{to.x} - from.x;
    const Wide dy = Wide{to.y} - from.y;
    const bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // After the swap `major` is never negative. It and `minor` must be computed below this point,
    // from the ordered ends; dx and dy still have the old direction and serve only to pick the
    // axis.
    if (x_major ? to.x < from.x : to.y < from.y) {
        std::swap(from, to);
    }
    const auto major_of = [x_major](Point p) { return x_major ? p.x : p.y; };
    const auto minor_of = [x_major](Point p) { return x_major ? p.y : p.x; };
    const Wide major = Wide{major_of(to)} - major_of(from);
    const Wide minor = Wide{minor_of(to)} - minor_of(from);
    const Wide minor_length = minor < 0 ? -minor : minor;
    const Wide minor_sign = minor < 0 ? -1 : 1;
    const Wide major_limit = x_major ? page_width : page_height;
    const Wide minor_limit = x_major ? page_height : page_width;
    // Steps are cut to the page along the major axis: from x = -5 to x = 700, first is 5 and last
    // is min(705, 644), which covers x 0 to 639. A line wholly beside the page gets last < first
    // and no steps.
    const Wide first = std::max<Wide>(0, -Wide{major_of(from)});
    const Wide last = std::min<Wide>(major, major_limit - 1 - major_of(from));
    for (Wide i = first; i <= last; ++i) {
        // Equal end points give major 0; the one step then paints that single pixel without
        // dividing by zero.
        const Wide offset = major == 0 ? 0 : minor_offset(i, minor_length, major);
        const Wide across = minor_of(from) + minor_sign * offset;
        // Skips rather than stops, because a slanted line may enter the page at a later step.
        if (across < 0 || across >= minor_limit) {
            continue;
        }
        const int along = static_cast<int>(major_of(from) + i);
        const int other = static_cast<int>(across);
        page.at(x_major ? Point{along, other} : Point{other, along}) = index_of(colour);
    }
}

}  // namespace

Canvas::Canvas(PageMemory& page) : page_(page) {}

void Canvas::service() {
    // Calling an empty std::function would throw, so a canvas without a hook skips the call.
    if (service_hook_) {
        service_hook_();
    }
}

void Canvas::changed() {
    // Release order lets a reader that loads the new count with acquire also see the pixels
    // written before it.
    page_.generation.fetch_add(1, std::memory_order_release);
}

void Canvas::paint(Point p, Colour colour) {
    if (on_page(p)) {
        page_.at(p) = index_of(colour);
    }
}

void Canvas::select_graphics_mode() {
    // The hook runs before the clearing, so whatever it draws on this page is wiped as well.
    service();
    for (auto& row : page_.pixels) {
        std::fill(std::begin(row), std::end(row), std::uint8_t{0});
    }
    for (auto& row : page_.text) {
        std::fill(std::begin(row), std::end(row), TextCell{});
    }
    colour_ = Colour::white;
    last_ = {};
    row_ = 1;
    column_ = 1;
    changed();
}

void Canvas::set_colour(Colour colour) {
    service();
    colour_ = colour;
}

void Canvas::plot(Point p) {
    plot(p, colour_);
}

void Canvas::plot(Point p, Colour colour) {
    service();
    paint(p, colour);
    last_ = p;
    changed();
}

void Canvas::plot_step(int dx, int dy) {
    plot_step(dx, dy, colour_);
}

void Canvas::plot_step(int dx, int dy, Colour colour) {
    // The target is worked out from the last point before plot runs the hook, so a hook that moves
    // the last point does not shift this step.
    plot(last_ + Point{dx, dy}, colour);
}

void Canvas::line(Point from, Point to) {
    line(from, to, colour_);
}

void Canvas::line(Point from, Point to, Colour colour) {
    service();
    draw_line(page_, from, to, colour);
    last_ = to;
    changed();
}

void Canvas::box(Point a, Point b) {
    box(a, b, colour_);
}

void Canvas::box(Point a, Point b, Colour colour) {
    service();
    const Rect r = Rect::from_corners(a, b);
    draw_line(page_, {r.left, r.top}, {r.right, r.top}, colour);
    draw_line(page_, {r.left, r.bottom}, {r.right, r.bottom}, colour);
    draw_line(page_, {r.left, r.top}, {r.left, r.bottom}, colour);
    draw_line(page_, {r.right, r.top}, {r.right, r.bottom}, colour);
    // The last point is the corner as the caller gave it, not the ordered bottom right one.
    last_ = b;
    changed();
}

void Canvas::filled_box(Point a, Point b) {
    filled_box(a, b, colour_);
}

void Canvas::filled_box(Point a, Point b, Colour colour) {
    service();
    const Rect r = Rect::from_corners(a, b);
    // Clipping the bounds first keeps the direct pixel writes on the page; a box wholly outside
    // ends up with left > right or top > bottom and paints nothing.
    const int left = std::max(r.left, 0);
    const int right = std::min(r.right, page_width - 1);
    for (int y = std::max(r.top, 0); y <= std::min(r.bottom, page_height - 1); ++y) {
        for (int x = left; x <= right; ++x) {
            page_.pixels[y][x] = index_of(colour);
        }
    }
    last_ = b;
    changed();
}

void Canvas::box(Rect r) {
    box(r, colour_);
}

void Canvas::box(Rect r, Colour colour) {
    box({r.left, r.top}, {r.right, r.bottom}, colour);
}

void Canvas::filled_box(Rect r) {
    filled_box(r, colour_);
}

void Canvas::filled_box(Rect r, Colour colour) {
    filled_box({r.left, r.top}, {r.right, r.bottom}, colour);
}

void Canvas::circle(Point centre, int radius) {
    circle(centre, radius, colour_);
}

// Midpoint circle: one octant is walked and mirrored eight ways, so the circle is symmetric
// about both axes and both diagonals and reaches exactly `radius` on the axes.
void Canvas::circle(Point centre, int radius, Colour colour) {
    service();
    const long r = radius;
    const bool meets_page = centre.x + r >= 0 && centre.x - r < page_width && centre.y + r >= 0 &&
                            centre.y - r < page_height;
    // A negative radius or a circle away from the page paints nothing, yet the centre still
    // becomes the last point.
    if (radius >= 0 && meets_page) {
        // Once y passes the farthest page edge, all eight mirrors are off the page.
        const long reach = std::max({std::labs(centre.x), std::labs(page_width - 1L - centre.x),
                                     std::labs(centre.y), std::labs(page_height - 1L - centre.y)});
        int x = radius;
        int y = 0;
        // The sign of `error` decides whether x shrinks after y has grown; both updates use the
        // new values. Radius 3 starts at -2 and walks (3, 0), (3, 1), (2, 2), with error going -2,
        // 1, 2. Radius 0 paints just the centre.
        long error = 1 - r;
        while (x >= y && y <= reach) {
            const long a = x;
            const long b = y;
            for (const auto& [dx, dy] : {std::pair{a, b},
                                         {b, a},
                                         {-b, a},
                                         {-a, b},
                                         {-a, -b},
                                         {-b, -a},
                                         {b, -a},
                                         {a, -b}}) {
                const long px = centre.x + dx;
                const long py = centre.y + dy;
                if (px >= 0 && px < page_width && py >= 0 && py < page_height) {
                    page_.pixels[py][px] = index_of(colour);
                }
            }
            ++y;
            if (error < 0) {
                error += 2L * y + 1;
            } else {
                --x;
                error += 2L * (y - x) + 1;
            }
        }
    }
    last_ = centre;
    changed();
}

void Canvas::text_position(int row, int column) {
    service();
    // Clamped rather than refused: row 0 becomes 1 and row 99 becomes 30, which keeps
    // put_character inside the page.
    row_ = std::clamp(row, 1, text_rows);
    column_ = std::clamp(column, 1, text_columns);
}

void Canvas::put_character(std::uint8_t cp850) {
    const Glyph& glyph = font_glyphs[cp850];
    // Positions count from 1, so column 80 starts at x = 632 and row 30 at y = 464, the last full
    // cell each way.
    const int left = (column_ - 1) * cell_width;
    const int top = (row_ - 1) * cell_height;
    const auto ink = index_of(colour_);
    for (int y = 0; y < cell_height; ++y) {
        const unsigned bits = glyph[static_cast<std::size_t>(y)];
        for (int x = 0; x < cell_width; ++x) {
            const bool set = (bits & (0x80u >> x)) != 0;
            page_.pixels[top + y][left + x] = set ? ink : std::uint8_t{0};
        }
    }
    page_.text[row_ - 1][column_ - 1] = {cp850, ink};
    // On row 30 the row stays put, so further text overwrites that row from column 1.
    if (++column_ > text_columns) {
        column_ = 1;
        row_ = std::min(row_ + 1, text_rows);
    }
}

void Canvas::print(std::string_view utf8_text, bool line_end) {
    service();
    for (const char c : to_cp850(utf8_text)) {
        // The cast matters where char is signed: "é" is byte 0x82 and would otherwise be a
        // negative value.
        put_character(static_cast<std::uint8_t>(c));
    }
    // Text that ends exactly in column 80 has already moved to the next row, so the line end moves
    // down once more: 80 characters from column 1 of row 5 leave the position on row 7.
    if (line_end) {
        column_ = 1;
        row_ = std::min(row_ + 1, text_rows);
    }
    changed();
}

void Canvas::print_padded(long number, bool line_end) {
    print(padded_form(number), line_end);
}

void Canvas::print_three_columns(long number, bool line_end) {
    print(three_columns_form(number), line_end);
}

}  // namespace numerix
