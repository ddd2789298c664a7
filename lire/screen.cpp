/*
 * Draws the fixed start-up screen, the closing picture and the few pieces that commands redraw.
 * Both pictures are constexpr tables walked from top to bottom, each entry turned into Canvas
 * calls by a switch. Later entries paint over earlier ones, so the order within a table is part of
 * the picture. The buttons come from lire_buttons() and go on after the layout table, on top of
 * its panels. No state is kept here apart from what is on the canvas, whose current colour the
 * uncoloured glyphs depend on.
 */
#include "screen.h"

#include "lire_buttons.h"

#include <span>

#include "toolkit/glyphs.h"

namespace numerix {

using namespace lire_screen;

// Fixes the placement so that the word fits LabelGlyph, which is called with the canvas alone. It
// passes no colour, so the caller has to set one first, as panel_label does.
void jouer_label(Canvas& canvas) {
    word_glyph_jouer(canvas, JouerPlacement::button_label);
}
void next_label(Canvas& canvas) {
    right_arrow_glyph(canvas, Colour::blue);
}
void previous_label(Canvas& canvas) {
    left_arrow_glyph(canvas, Colour::blue);
}

void panel_label(Canvas& canvas, Point anchor, Colour colour, LabelGlyph glyph) {
    canvas.plot(anchor, Colour::blue);
    // The glyph receives only the canvas, so its colour must be current before the call.
    canvas.set_colour(colour);
    glyph(canvas);
}

void question_mark_button(Canvas& canvas, Colour ink) {
    raised_button(canvas, LabelRule::indented, question_mark_frame, {Colour::blue, ink});
    // Comes after raised_button, which is given the ink: the glyph takes no colour of its own and
    // is drawn on the button's face.
    question_mark_glyph(canvas);
}

void clear_message_panel(Canvas& canvas) {
    canvas.filled_box(message_panel, Colour::black);
}

void ruled_message_panel(Canvas& canvas) {
    clear_message_panel(canvas);
    // The rows are 32 pixels apart. The lines run to message_outline's sides, one pixel beyond the
    // panel left and right, so they join the outline. They must follow the clearing, which would
    // wipe them out.
    for (int y : {295, 327, 359, 391}) {
        canvas.line({message_outline.left, y}, {message_outline.right, y}, Colour::dark_grey);
    }
}

namespace {

// A new shape needs its own case in draw_element, whose switch has no default and would draw
// nothing for it.
enum class Shape { filled_box, box, horizontal_lines };

// One element of the start-up screen behind the buttons; horizontal_lines draws a line across
// `area` on each of its rows.
struct LayoutElement {
    Shape shape;
    Colour colour = Colour::black;
    Rect area{};
};

constexpr Colour brown = Colour::brown;
constexpr Colour blue = Colour::blue;

// In drawing order; the buttons follow.
constexpr LayoutElement layout[] = {
    {.shape = Shape::filled_box, .colour = Colour::dark_grey, .area = left_panel},
    {.shape = Shape::filled_box, .colour = Colour::dark_grey, .area = button_panel},
    {.shape = Shape::box, .colour = Colour::dark_grey, .area = message_outline},
    {.shape = Shape::filled_box, .colour = Colour::black, .area = message_panel},
    // The number display's frame.
    {.shape = Shape::box, .colour = Colour::light_grey, .area = {209, 347, 370, 400}},
    {.shape = Shape::box, .colour = brown, .area = {211, 349, 370, 400}},
    {.shape = Shape::box, .colour = brown, .area = {212, 350, 369, 399}},
    {.shape = Shape::box, .colour = brown, .area = {213, 351, 368, 398}},
    {.shape = Shape::box, .colour = Colour::black, .area = {210, 348, 371, 401}},
    // Its inside, where "fichier n°" and the number are printed.
    {.shape = Shape::horizontal_lines, .colour = Colour::black, .area = {214, 352, 367, 397}},
};

void draw_element(Canvas& canvas, const LayoutElement& element) {
    switch (element.shape) {
        case Shape::filled_box:
            canvas.filled_box(element.area, element.colour);
            break;
        case Shape::box:
            canvas.box(element.area, element.colour);
            break;
        case Shape::horizontal_lines:
            // Both end rows are drawn: the number display's inside, rows 352 to 397, takes 46
            // lines.
            for (int y = element.area.top; y <= element.area.bottom; ++y) {
                canvas.line({element.area.left, y}, {element.area.right, y}, element.colour);
            }
            break;
    }
}

// The stroke decides which fields of ClosingStep are read; the others keep their defaults and are
// ignored.
enum class Stroke { line, circle, pixels, box, horizontal_lines, shrinking_circles };

// One step of the closing picture. shrinking_circles draws, for each radius from `radius` down
// to 1, a circle centred at first and then one centred at second.
struct ClosingStep {
    Stroke stroke;
    Colour colour;
    // The ends of a line, opposite corners of a box, or the centre of a circle. For
    // horizontal_lines, first holds the left end and top row, second the right end and bottom row.
    Point first{};
    Point second{};
    int radius = 0;
    // A view, not a copy: it refers to the constexpr arrays below, which last as long as the
    // program.
    std::span<const Point> pixels{};
};

// These follow the lower right curve of the bar, beside the two black circles drawn just before
// them.
constexpr Point bar_end_pixels[] = {{417, 354}, {420, 353}, {422, 352},
                                    {423, 351}, {424, 350}, {425, 348}};
constexpr Point left_cap_dark[] = {{35, 336}};
// These lie within the radius-8 circle around {43, 344} and have the same blue, so they matter
// only where the shrinking circles leave a pixel unpainted.
constexpr Point left_cap[] = {{39, 339}, {38, 340}, {41, 340}, {39, 342}, {42, 343},
                              {42, 345}, {39, 346}, {38, 348}, {41, 348}, {39, 349}};
constexpr Point right_cap_dark[] = {{425, 336}};
// The left cap mirrored, x becoming 460 - x: {39, 339} gives {421, 339}. The circle centres 43 and
// 417 add up to 460 too, so a change to one end needs its mirror image at the other.
constexpr Point right_cap[] = {{421, 339}, {422, 340}, {419, 340}, {421, 342}, {418, 343},
                               {418, 345}, {421, 346}, {422, 348}, {419, 348}, {421, 349}};

constexpr Colour black = Colour::black;

// The black box from {45, 338} to {415, 350} appears twice because the blue circles, reaching 8
// pixels from their centres, paint over its ends. The grey lines then cover the circles' inner
// halves, exactly filling the box, and the white line must come after the grey it lies on.
constexpr ClosingStep closing_picture[] = {
    {.stroke = Stroke::line, .colour = black, .first = {44, 353}, .second = {417, 353}},
    {.stroke = Stroke::line, .colour = black, .first = {46, 354}, .second = {417, 354}},
    {.stroke = Stroke::circle, .colour = black, .first = {417, 345}, .radius = 8},
    {.stroke = Stroke::circle, .colour = black, .first = {418, 346}, .radius = 8},
    {.stroke = Stroke::pixels, .colour = black, .pixels = bar_end_pixels},
    {.stroke = Stroke::box, .colour = black, .first = {45, 338}, .second = {415, 350}},
    {.stroke = Stroke::box, .colour = blue, .first = {44, 337}, .second = {416, 351}},
    {.stroke = Stroke::box, .colour = blue, .first = {43, 336}, .second = {417, 352}},
    {.stroke = Stroke::shrinking_circles,
     .colour = blue,
     .first = {43, 344},
     .second = {417, 344},
     .radius = 8},
    {.stroke = Stroke::pixels, .colour = Colour::dark_grey, .pixels = left_cap_dark},
    {.stroke = Stroke::pixels, .colour = blue, .pixels = left_cap},
    {.stroke = Stroke::pixels, .colour = Colour::dark_grey, .pixels = right_cap_dark},
    {.stroke = Stroke::pixels, .colour = blue, .pixels = right_cap},
    {.stroke = Stroke::horizontal_lines,
     .colour = Colour::light_grey,
     .first = {46, 339},
     .second = {414, 349}},
    {.stroke = Stroke::box, .colour = black, .first = {45, 338}, .second = {415, 350}},
    {.stroke = Stroke::line, .colour = Colour::white, .first = {46, 341}, .second = {414, 341}},
};

void draw_step(Canvas& canvas, const ClosingStep& step) {
    switch (step.stroke) {
        case Stroke::line:
            canvas.line(step.first, step.second, step.colour);
            break;
        case Stroke::circle:
            canvas.circle(step.first, step.radius, step.colour);
            break;
        case Stroke::pixels:
            for (Point p : step.pixels) {
                canvas.plot(p, step.colour);
            }
            break;
        case Stroke::box:
            canvas.box(step.first, step.second, step.colour);
            break;
        case Stroke::horizontal_lines:
            for (int y = step.first.y; y <= step.second.y; ++y) {
                canvas.line({step.first.x, y}, {step.second.x, y}, step.colour);
            }
            break;
        case Stroke::shrinking_circles:
            // Radius 8 gives sixteen circles, eight at each end; a radius of 0 would draw none.
            for (int radius = step.radius; radius >= 1; --radius) {
                canvas.circle(step.first, radius, step.colour);
                canvas.circle(step.second, radius, step.colour);
            }
            break;
    }
}

}  // namespace

void draw_layout(Canvas& canvas) {
    for (const LayoutElement& element : layout) {
        draw_element(canvas, element);
    }
    for (const LireButton& button : lire_buttons()) {
        raised_button(canvas, LabelRule::indented, button.frame, button.start_up_look);
        // A button without a start-up label gets only its raised face. A label has to follow
        // raised_button, or the face would cover it.
        if (button.start_up_label != nullptr) {
            button.start_up_label(canvas);
        }
    }
}

// Clears nothing first: the table paints only the bar, and the pixels around it stay as the caller
// left them.
void draw_closing_picture(Canvas& canvas) {
    for (const ClosingStep& step : closing_picture) {
        draw_step(canvas, step);
    }
}

}  // namespace numerix
