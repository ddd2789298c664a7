#pragma once
// Where everything of entry's screen is, in one table walked in drawing order, and the few
// drawings the input loop and the save make on it.

#include <algorithm>
#include <array>

#include "entry_state.h"
#include "gfx/canvas.h"
#include "toolkit/button_table.h"
#include "toolkit/buttons.h"
#include "toolkit/glyphs.h"
#include "toolkit/screen_regions.h"

namespace numerix {

enum class Role {
    background_panel,  // drawn once at start-up; every other element at each screen set-up
    digit_display,
    message_box,
    value_button,
    digit_key,
    display_outline,
    entrer_button,
    encore_button,
    fin_button,
    panel_word,
};

using WordGlyph = void (*)(Canvas&);
using EntryButton = Button<EntryState, EntryCommand>;

// The digits of the value buttons, the digit keys, the digit cells and the value tiles.
constexpr DigitColours entry_digit_colours{.digit = Colour::white, .move_pixel = Colour::dark_grey};

struct LayoutElement {
    Role role = Role::background_panel;
    // Buttons: where they are, how press tracking draws them and what they give. The start-up
    // screen draws them raised with ink `ink`; the word buttons are tracked in white.
    EntryButton button{};
    Rect area{};     // the background panel's frame, filled boxes and the outline
    Point anchor{};  // panel words: a blue dot here, the word drawn from it
    Colour ink = Colour::light_grey;
    WordGlyph word = nullptr;  // panel words
    bool cyan_at_end = false;  // panel words the Escape handler redraws in cyan
};

namespace layout_detail {

using Kind = EntryCommand::Kind;

template <int value>
void number_label(Canvas& canvas) {
    label_glyph(canvas, value, entry_digit_colours);
}

constexpr ButtonLook tracked_in(Colour ink) {
    return {.face = Colour::dark_grey, .ink = ink};
}

template <int value>
constexpr LayoutElement value_button(int x, int y) {
    return {.role = Role::value_button,
            .button = {.frame = button_frame(x, y, 46, 24),
                       .hit_rectangle = {x, y, x + 44, y + 22},
                       .sunken_look = tracked_in(Colour::light_grey),
                       .raised_look = tracked_in(Colour::light_grey),
                       .label = number_label<value>,
                       .command = {Kind::pick_value, value}}};
}

template <int digit>
constexpr LayoutElement digit_key(int x, int y, int width) {
    return {.role = Role::digit_key,
            .button = {.frame = button_frame(x, y, width, 24),
                       .hit_rectangle = {x + 1, y + 1, x + width - 1, y + 23},
                       .sunken_look = tracked_in(Colour::light_grey),
                       .raised_look = tracked_in(Colour::light_grey),
                       .label = number_label<digit>,
                       .command = {Kind::type_digit, digit}}};
}

constexpr LayoutElement word_button(Role role, int x, WordGlyph word, Rect hit, Kind command,
                                    EntryButton::Condition enabling_condition = nullptr) {
    return {.role = role,
            .button = {.frame = button_frame(x, 346, 80, 25),
                       .hit_rectangle = hit,
                       .sunken_look = tracked_in(Colour::white),
                       .raised_look = tracked_in(Colour::white),
                       .label = word,
                       .enabling_condition = enabling_condition,
                       .command = {command}}};
}

constexpr bool entrer_enabled(const EntryState& state) {
    return state.entrer_enabled;
}

constexpr LayoutElement panel_word(Point anchor, WordGlyph word, bool cyan_at_end) {
    return {.role = Role::panel_word, .anchor = anchor, .word = word, .cyan_at_end = cyan_at_end};
}

inline void jouer(Canvas& canvas) {
    word_glyph_jouer(canvas, JouerPlacement::panel_word);
}

}  // namespace layout_detail

// Every element of the screen, in drawing order.
inline constexpr auto layout = [] {
    using namespace layout_detail;
    return std::array{
        LayoutElement{.role = Role::background_panel,
                      .area = button_frame(29, 100, 404, 282),
                      .ink = Colour::dark_grey},
        LayoutElement{.role = Role::digit_display, .area = {200, 215, 260, 266}},
        LayoutElement{.role = Role::message_box, .area = message_panel},
        value_button<1>(44, 120),
        value_button<2>(99, 120),
        value_button<3>(154, 120),
        value_button<4>(209, 120),
        value_button<5>(264, 120),
        value_button<6>(319, 120),
        value_button<7>(374, 120),
        value_button<8>(44, 160),
        value_button<9>(99, 160),
        value_button<10>(154, 160),
        value_button<25>(209, 160),
        value_button<50>(264, 160),
        value_button<75>(319, 160),
        value_button<100>(374, 160),
        digit_key<1>(305, 200, 24),
        digit_key<2>(330, 200, 24),
        digit_key<3>(355, 200, 24),
        digit_key<4>(305, 225, 24),
        digit_key<5>(330, 225, 24),
        digit_key<6>(355, 225, 24),
        digit_key<7>(305, 250, 24),
        digit_key<8>(330, 250, 24),
        digit_key<9>(355, 250, 24),
        digit_key<0>(305, 275, 74),
        LayoutElement{.role = Role::display_outline, .area = {200, 215, 260, 266}},
        word_button(Role::entrer_button, 100, word_glyph_entrer, {101, 346, 179, 371}, Kind::enter,
                    entrer_enabled),
        word_button(Role::encore_button, 190, word_glyph_encore, {190, 346, 270, 371},
                    Kind::encore),
        word_button(Role::fin_button, 280, word_glyph_fin, {280, 346, 360, 371}, Kind::escape),
        panel_word({500, 44}, jouer, true),
        panel_word({500, 74}, word_glyph_quitter, true),
        panel_word({500, 104}, word_glyph_fichiers, true),
        panel_word({500, 134}, word_glyph_enregistrer, true),
        panel_word({500, 194}, word_glyph_sauvegarder, false),
        panel_word({580, 44}, question_mark_glyph, false),
    };
}();

// The one element of a role that has only one.
constexpr const LayoutElement& layout_element(Role role) {
    return *std::find_if(layout.begin(), layout.end(),
                         [role](const LayoutElement& element) { return element.role == role; });
}

struct DigitCell {
    Rect interior;
    Point digit_point;  // top-left corner of the digit drawn there
};

inline constexpr std::array<DigitCell, digit_cell_count> digit_cells{{
    {{201, 216, 219, 265}, {206, 235}},
    {{221, 216, 239, 265}, {226, 235}},
    {{241, 216, 259, 265}, {246, 235}},
}};

struct ValueSlot {
    Point tile_corner;
    Point number_point;
    Rect hit;    // a right release here clears the slot
    Rect clear;  // what clearing paints over
};

namespace layout_detail {

constexpr ValueSlot value_slot(int k, int hit_left, int hit_right, int clear_left,
                               int clear_right) {
    return {{59 * k, 310},
            {59 * k + 17, 316},
            {hit_left, 310, hit_right, 332},
            {clear_left, 305, clear_right, 335}};
}

}  // namespace layout_detail

// value_slots[k - 1] is value slot k.
inline constexpr std::array<ValueSlot, value_slot_count> value_slots{{
    layout_detail::value_slot(1, 58, 100, 55, 102),
    layout_detail::value_slot(2, 118, 160, 115, 162),
    layout_detail::value_slot(3, 177, 221, 175, 222),
    layout_detail::value_slot(4, 236, 280, 235, 282),
    layout_detail::value_slot(5, 295, 337, 294, 338),
    layout_detail::value_slot(6, 354, 396, 353, 397),
}};

// A right press here starts clearing a value slot.
inline constexpr Rect value_slot_band{58, 310, 396, 332};
// What "Encore" paints over to remove every tile.
inline constexpr Rect tile_row{55, 300, 400, 342};

// Draws one element as it looks after a set-up.
void draw_element(Canvas& canvas, const LayoutElement& element);

// A panel word (its blue dot, then the word in `colour`).
void draw_panel_word(Canvas& canvas, const LayoutElement& element, Colour colour);

// Draws the word of a word button again in `colour`, from its label point.
void recolour_word(Canvas& canvas, Role button, Colour colour);

// The digit `digit` in digit cell `cell` (1 to 3).
void draw_digit_in_cell(Canvas& canvas, int cell, int digit, DigitColours colours);

// A tile showing `value` in value slot `slot` (1 to 6).
void draw_value_in_slot(Canvas& canvas, int slot, int value, DigitColours colours);

}  // namespace numerix
