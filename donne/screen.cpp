/*
 * Paints the deal screen from two constant tables, one of captions and one of buttons, and keeps
 * no state: what is chosen comes in with the settings at each call. draw_screen paints everything
 * from the panel outwards and calls mark_choices for the frames; after a change of choice,
 * mark_choices alone is enough. The polling loop reads the same button table through buttons(), so
 * a button is drawn and pressed from one frame.
 */
#include "screen.h"

#include "toolkit/digits.h"
#include "toolkit/glyphs.h"
#include "toolkit/text_rows.h"

namespace numerix {

using namespace donne_screen;

namespace {

using Kind = DonneCommand::Kind;

constexpr DigitColours white_digits{Colour::white, Colour::dark_grey};

// A text row's top pixel, and where the buttons of a row of choices sit.
constexpr int row_top(int row) {
    // Text rows count from 1 and are 16 pixels high: row 7 starts at pixel 96, and button_top(7)
    // is 91, so a 24-pixel button reaches a little above and below its text.
    return (row - 1) * 16;
}
constexpr int button_top(int row) {
    return row_top(row) - 5;
}
constexpr int choice_x(int k) {
    // The step of 55 leaves 9 pixels between buttons 46 wide. Button 0 ends at 242 and its mark at
    // 244, while the mark of button 1 starts at 250, so neighbouring marks do not touch.
    return 196 + 55 * k;
}
constexpr Rect choice_frame(int row, int k) {
    return button_frame(choice_x(k), button_top(row), 46, 24);
}

// These row numbers are repeated in the button table, in the frames and in the labels printed by
// row and column. To move a row, change them all together.
constexpr ChoiceRow rows[] = {{7, "grands nombres"}, {11, "secondes"}, {15, "faisable"}};

// The value is a template parameter because a Label is a plain function pointer and cannot carry a
// captured number.
template <int large>
void large_label(Canvas& canvas) {
    label_glyph(canvas, large, white_digits);
}
// Two digits chained from the label point sit left of a value's label: moved onto its centre.
template <int seconds>
void seconds_label(Canvas& canvas) {
    // The point is plotted in the button's face colour, so it moves the start of the digits
    // without leaving a visible mark.
    canvas.plot(canvas.last_point() + Point{7, 2}, choice_look.face);
    whole_number_glyph(canvas, seconds, white_digits);
}

// The value in a command is what choose() stores: -1 becomes an empty `large` for "au hasard", and
// 1 or 0 means "oui" or "non". Labels printed as text have a fixed place and do not follow their
// frame: column 62 starts at pixel 488, 12 pixels inside the frame that begins at 476.
constexpr DealButton table[] = {
    deal_button(choice_frame(7, 0), LabelRule::centred, choice_look, large_label<0>,
                {Kind::choose_large, 0}),
    deal_button(choice_frame(7, 1), LabelRule::centred, choice_look, large_label<1>,
                {Kind::choose_large, 1}),
    deal_button(choice_frame(7, 2), LabelRule::centred, choice_look, large_label<2>,
                {Kind::choose_large, 2}),
    deal_button(choice_frame(7, 3), LabelRule::centred, choice_look, large_label<3>,
                {Kind::choose_large, 3}),
    deal_button(choice_frame(7, 4), LabelRule::centred, choice_look, large_label<4>,
                {Kind::choose_large, 4}),
    deal_button(button_frame(476, button_top(7), 94, 24), LabelRule::centred, text_choice_look,
                [](Canvas& c) { print_at(c, 7, 62, "au hasard", text_choice_look.ink); },
                {Kind::choose_large, -1}),
    deal_button(choice_frame(11, 0), LabelRule::centred, choice_look, seconds_label<30>,
                {Kind::choose_seconds, 30}),
    deal_button(choice_frame(11, 1), LabelRule::centred, choice_look, seconds_label<45>,
                {Kind::choose_seconds, 45}),
    deal_button(choice_frame(11, 2), LabelRule::centred, choice_look, seconds_label<60>,
                {Kind::choose_seconds, 60}),
    deal_button(choice_frame(11, 3), LabelRule::centred, choice_look, seconds_label<90>,
                {Kind::choose_seconds, 90}),
    deal_button(choice_frame(15, 0), LabelRule::centred, text_choice_look,
                [](Canvas& c) { print_at(c, 15, 27, "oui", text_choice_look.ink); },
                {Kind::choose_solvable, 1}),
    deal_button(button_frame(252, button_top(15), 46, 24), LabelRule::centred, text_choice_look,
                [](Canvas& c) { print_at(c, 15, 34, "non", text_choice_look.ink); },
                {Kind::choose_solvable, 0}),
    deal_button(button_frame(80, 320, 84, 30), LabelRule::indented, deal_word_look,
                [](Canvas& c) { word_glyph_jouer(c, JouerPlacement::button_label); }, {Kind::play}),
    deal_button(button_frame(196, 320, 132, 30), LabelRule::indented, deal_word_look,
                word_glyph_tirage_du_jour, {Kind::play_daily}),
    deal_button(button_frame(360, 320, 84, 30), LabelRule::indented, deal_word_look,
                word_glyph_bilan, {Kind::bilan}),
    deal_button(button_frame(476, 320, 96, 30), LabelRule::indented, deal_word_look,
                word_glyph_retour, {Kind::leave}),
};

// What a button paints: its frame but the reference row and column.
constexpr Rect button_area(Rect frame) {
    return {frame.left + 1, frame.top + 1, frame.right, frame.bottom};
}

// Tells the buttons that get a mark from the word buttons. Without this test mark_choices would
// put a dark grey frame around "Jouer" and the others, since is_chosen answers false for them.
bool is_choice(const DonneCommand& command) {
    return command.kind == Kind::choose_large || command.kind == Kind::choose_seconds ||
           command.kind == Kind::choose_solvable;
}

void frame(Canvas& canvas, Rect around, Colour colour) {
    canvas.box(around.grown(1), colour);
    canvas.box(around.grown(2), colour);
}

// A caption on its black plate, framed in brown as entry frames its digit display.
void draw_caption(Canvas& canvas, const ChoiceRow& row) {
    // For row 7 the text starts at pixel 48 and the plate spans 44 to 163, which leaves 4 pixels
    // on each side of 14 columns. "grands nombres" fills all 14, so a longer caption needs a
    // larger caption_columns.
    const int left = (caption_column - 1) * 8;
    const Rect plate{left - 4, button_top(row.caption_row) + 1, left + caption_columns * 8 + 3,
                     button_top(row.caption_row) + 24};
    canvas.filled_box(plate, Colour::black);
    canvas.box(plate.grown(1), Colour::brown);
    print_at(canvas, row.caption_row, caption_column, row.caption, Colour::cyan);
}

}  // namespace

std::span<const DealButton> donne_screen::buttons() {
    return table;
}

std::span<const ChoiceRow> donne_screen::choice_rows() {
    return rows;
}

bool is_chosen(const DealSettings& settings, const DonneCommand& command) {
    switch (command.kind) {
        case Kind::choose_large:
            // An empty `large` matches only the negative value. Compared with a number it gives
            // false, so "au hasard" leaves the numbered buttons unmarked.
            return command.value < 0 ? !settings.large : settings.large == command.value;
        case Kind::choose_seconds:
            return settings.seconds == command.value;
        case Kind::choose_solvable:
            return settings.solvable == (command.value == 1);
        case Kind::play:
        case Kind::play_daily:
        case Kind::bilan:
        case Kind::leave:
            break;
    }
    return false;
}

void draw_screen(Canvas& canvas, const DealSettings& settings) {
    print_centred(canvas, title_row, "nouvelle donne", Colour::cyan);
    // The panel goes first, because the captions and buttons are painted on top of it.
    raised_button(canvas, LabelRule::centred, panel, {Colour::dark_grey, Colour::dark_grey});
    for (const ChoiceRow& row : rows) {
        draw_caption(canvas, row);
    }
    for (const auto& [rule, button] : table) {
        raised_button(canvas, rule, button.frame, button.raised_look);
        // The seconds labels start from the canvas's last point, so nothing may be drawn between a
        // raised button and its label.
        button.label(canvas);
    }
    mark_choices(canvas, settings);
    print_centred(canvas, bottom_row,
                  "0 à 4 : grands nombres  Entrée : Jouer  T : du jour  B : Bilan  Échap : Retour",
                  Colour::light_grey);
}

void mark_choices(Canvas& canvas, const DealSettings& settings) {
    for (const auto& [rule, button] : table) {
        if (is_choice(button.command)) {
            // The buttons not chosen are framed again too: dark grey is the panel's colour and
            // wipes out the yellow of an earlier choice.
            frame(canvas, button_area(button.frame),
                  is_chosen(settings, button.command) ? Colour::yellow : Colour::dark_grey);
        }
    }
}

void show_deal_message(Canvas& canvas, std::string_view text) {
    print_over(canvas, {message_row, 1, text_columns}, text, Colour::yellow);
}

}  // namespace numerix
