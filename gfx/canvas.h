#pragma once
// Drawing on a page: the current colour, the last point, pixels, lines, boxes, circles and the
// text grid. A Canvas works on any PageMemory, so everything here is testable without a display.
//
// Every operation first calls the service hook (when one is set): that is where a program's key
// traps run "between statements" (see System).

#include <functional>
#include <string_view>

#include "geometry.h"
#include "page.h"

namespace numerix {

class Canvas {
  public:
    explicit Canvas(PageMemory& page);

    // Called at the start of every operation below.
    void set_service_hook(std::function<void()> hook) { service_hook_ = std::move(hook); }

    // Selecting the graphics mode: page and text grid cleared to colour 0, current colour 15,
    // last point (0, 0), text position row 1 column 1.
    void select_graphics_mode();

    void set_colour(Colour colour);
    Colour colour() const { return colour_; }
    Point last_point() const { return last_; }

    // Plotting a point makes it the last point. A point off the page is not painted but still
    // becomes the last point, so a path may leave the page and come back.
    void plot(Point p);
    void plot(Point p, Colour colour);
    // One step (dx, dy) from the last point, plotting the pixel reached.
    void plot_step(int dx, int dy);
    void plot_step(int dx, int dy, Colour colour);

    // Lines and boxes include both corners, given in any order; the last point becomes the second
    // corner. Everything is clipped to the page.
    void line(Point from, Point to);
    void line(Point from, Point to, Colour colour);
    void box(Point a, Point b);  // outline
    void box(Point a, Point b, Colour colour);
    void filled_box(Point a, Point b);
    void filled_box(Point a, Point b, Colour colour);
    // The same for a rectangle, drawn from its top left corner to its bottom right one, which
    // becomes the last point.
    void box(Rect r);
    void box(Rect r, Colour colour);
    void filled_box(Rect r);
    void filled_box(Rect r, Colour colour);
    // A circle of aspect 1; the centre becomes the last point.
    void circle(Point centre, int radius);
    void circle(Point centre, int radius, Colour colour);

    // Text grid: rows 1..30, columns 1..80. Each character paints its whole 8x16 cell: the glyph
    // in the current colour, the rest in colour 0; the cell's shadow records character and colour.
    // Texts are UTF-8 in the source and shown in code page 850 ("é", "°" and the other Latin-1
    // letters); a character code page 850 lacks is shown as "?". Printing past column 80 goes on
    // at column 1 of the next row; the grid does not scroll (row 30 is the last).
    void text_position(int row, int column);
    void print(std::string_view utf8_text, bool line_end = false);
    // A number in padded form: sign position, digits, one blank (" 7 ", "-12 ").
    void print_padded(long number, bool line_end = false);
    // A number right-aligned in 3 columns ("###": "  7", " 12").
    void print_three_columns(long number, bool line_end = false);
    int text_row() const { return row_; }
    int text_column() const { return column_; }

    PageMemory& page() { return page_; }
    const PageMemory& page() const { return page_; }

  private:
    void service();
    void paint(Point p, Colour colour);
    void put_character(std::uint8_t cp850);
    void changed();

    PageMemory& page_;
    std::function<void()> service_hook_;
    Colour colour_ = Colour::white;
    Point last_{};
    int row_ = 1;
    int column_ = 1;
};

}  // namespace numerix
