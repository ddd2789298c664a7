/*
 * Draws the elements of the layout table and the changes made to them while the program runs. A
 * glyph receives only the canvas, or a value and colours, and no position, so each drawing first
 * plots a pixel where the glyph is to start. The set-up goes through draw_element; the other
 * functions redraw single words, digits and tiles.
 */
#include "layout.h"

#include <span>

#include "toolkit/value_tile.h"

namespace numerix {

namespace {

constexpr ButtonLook look_of(const LayoutElement& element) {
    return {.face = Colour::dark_grey, .ink = element.ink};
}

void draw_display_outline(Canvas& canvas, Rect area) {
    canvas.box(area, Colour::brown);
    // The dividing lines run on the borders between the three digit cells.
    for (const DigitCell& cell : std::span(digit_cells).subspan<1>()) {
        // The first cell is skipped because the outline's left edge already borders it. The others
        // begin at 221 and 241, so the lines stand at x 220 and 240.
        const int x = cell.interior.left - 1;
        canvas.line({x, area.top}, {x, area.bottom}, Colour::brown);
    }
}

}  // namespace

void draw_element(Canvas& canvas, const LayoutElement& element) {
    switch (element.role) {
        case Role::background_panel:
            raised_button(canvas, LabelRule::centred, element.area, look_of(element));
            break;
        case Role::digit_display:
        case Role::message_box:
            canvas.filled_box(element.area, Colour::black);
            break;
        case Role::value_button:
        case Role::digit_key:
        case Role::entrer_button:
        case Role::encore_button:
        case Role::fin_button:
            raised_button(canvas, LabelRule::centred, element.button.frame, look_of(element));
            element.button.label(canvas);
            break;
        case Role::display_outline:
            draw_display_outline(canvas, element.area);
            break;
        case Role::panel_word:
            // Each set-up draws the panel words in dark grey; cyan comes only when the program
            // ends.
            draw_panel_word(canvas, element, Colour::dark_grey);
            break;
    }
}

void draw_panel_word(Canvas& canvas, const LayoutElement& element, Colour colour) {
    canvas.plot(element.anchor, Colour::blue);
    canvas.set_colour(colour);
    element.word(canvas);
}

void recolour_word(Canvas& canvas, Role button, Colour colour) {
    const LayoutElement& element = layout_element(button);
    // The move onto the label point is plotted in the face colour, so it stays invisible.
    canvas.plot(label_point(LabelRule::centred, element.button.frame, false), Colour::dark_grey);
    canvas.set_colour(colour);
    element.button.label(canvas);
}

void draw_digit_in_cell(Canvas& canvas, int cell, int digit, DigitColours colours) {
    // Cells count from 1 and the array from 0, so a cell of 0 would index far outside it.
    canvas.plot(digit_cells[static_cast<std::size_t>(cell - 1)].digit_point, Colour::black);
    number_glyph(canvas, digit, colours);
}

void draw_value_in_slot(Canvas& canvas, int slot, int value, DigitColours colours) {
    const ValueSlot& place = value_slots[static_cast<std::size_t>(slot - 1)];
    canvas.plot(place.tile_corner, Colour::dark_grey);
    // The tile goes first, as the number lies on it: slot 2 has its tile at {118, 310} and its
    // number at {135, 316}.
    value_tile(canvas);
    canvas.plot(place.number_point, Colour::blue);
    number_glyph(canvas, value, colours);
}

}  // namespace numerix
