#pragma once
// The deal screen: where everything is, in one table, and its drawings.
//
//   the title ("nouvelle donne"), on the black screen
//   the panel (grey, raised)   three rows of choices, each a caption plate and its buttons: the
//                              large values (0 to 4, "au hasard"), the seconds of a round (30, 45,
//                              60, 90) and "faisable" ("oui", "non"); the chosen button of each
//                              row framed in yellow, as jeu frames its chosen operator; then
//                              "Jouer", "Tirage du jour", "Bilan" (the record screen) and "Retour"
//   the bottom row             the keys, in light grey

#include <span>
#include <string_view>

#include "data/deal_settings.h"
#include "donne.h"
#include "gfx/canvas.h"
#include "toolkit/button_table.h"
#include "toolkit/buttons.h"

namespace numerix {

namespace donne_screen {

constexpr Rect panel = button_frame(29, 64, 580, 316);
constexpr int title_row = 3;
constexpr int bottom_row = 29;
// The message a refused deal leaves, in the row above the bottom one.
constexpr int message_row = 28;

// A button of the screen: a row of the button table, and where its label starts.
using Label = void (*)(Canvas&);
struct DealButton {
    LabelRule rule;
    Button<DonneState, DonneCommand> row;
};
constexpr DealButton deal_button(Rect frame, LabelRule rule, ButtonLook look, Label label,
                                 DonneCommand command) {
    return {rule,
            {.frame = frame,
             .hit_rectangle = inside_outline(frame),
             .sunken_look = look,
             .raised_look = look,
             .label = label,
             .command = command}};
}

// A row of choices: its caption's text position, and its buttons.
struct ChoiceRow {
    int caption_row;
    std::string_view caption;
};
constexpr int caption_column = 7;
constexpr int caption_columns = 14;

std::span<const DealButton> buttons();
std::span<const ChoiceRow> choice_rows();

}  // namespace donne_screen

// The button looks: the choices in entry's grey with white digits, the words on black in cyan,
// "Jouer", "Tirage du jour" and "Retour" as jeu's word buttons.
constexpr ButtonLook choice_look{Colour::dark_grey, Colour::white};
constexpr ButtonLook text_choice_look{Colour::black, Colour::cyan};
constexpr ButtonLook deal_word_look{Colour::blue, Colour::cyan};

// Whether the button's command is the choice the settings hold.
bool is_chosen(const DealSettings& settings, const DonneCommand& command);

void draw_screen(Canvas& canvas, const DealSettings& settings);
// The yellow frames around the chosen button of each row, dark grey around the others.
void mark_choices(Canvas& canvas, const DealSettings& settings);
// One line in the message row, centred, in yellow; an empty text clears it.
void show_deal_message(Canvas& canvas, std::string_view text);

}  // namespace numerix
