#include <optional>

#include "browser.h"
#include "screen.h"
#include "toolkit/glyphs.h"

namespace numerix {

using namespace lire_screen;

namespace {

constexpr int refusal_tone_hz = 75;
constexpr double refusal_tone_ticks = 5;

void refuse(Browser& browser) {
    browser.system.tone(refusal_tone_hz, refusal_tone_ticks);
    browser.refused_flag = true;
}

// The number is free, or no Record carries it any more (purge removes a Record without freeing
// its number): either way there is nothing to show.
void report_deleted(Browser& browser) {
    Canvas& canvas = browser.system.screen();
    clear_message_panel(canvas);
    canvas.set_colour(Colour::cyan);
    canvas.text_position(20, 64);
    canvas.print("fichier");
    canvas.text_position(22, 63);
    canvas.print("effacé par");
    canvas.text_position(24, 61);
    canvas.print("l'utilisateur");
    refuse(browser);
}

// Hands the Record under the current number to "affiche.exe" through "ch.dat", in `mode`;
// false when it has none. The traps are held over the whole file work.
bool hand_over_record(Browser& browser, HandOverMode mode) {
    Traps::Hold hold{browser.system.traps()};
    System& system = browser.system;
    DataSet& data = browser.data;
    if (system.check(data.is_free(browser.current_number))) {
        return false;
    }
    const std::optional<Record> record = system.check(data.find(browser.current_number));
    if (!record) {
        return false;
    }
    system.check(data.write_hand_over({*record, mode}));
    return true;
}

void show_request(Browser& browser) {
    Canvas& canvas = browser.system.screen();
    if (browser.highest_number == 0) {
        refuse(browser);
        return;
    }
    HandOverMode mode = HandOverMode::first_showing;
    if (browser.current_number == browser.last_shown_number) {
        if (browser.second_view_flag) {
            return;
        }
        mode = HandOverMode::shown_again;
        browser.second_view_flag = true;
    } else {
        browser.second_view_flag = false;
    }
    if (!browser.second_view_flag) {
        ruled_message_panel(canvas);
    }
    if (mode == HandOverMode::first_showing) {
        fill(canvas, record_area, Colour::dark_grey);
    }

    if (!hand_over_record(browser, mode)) {
        browser.second_view_flag = false;
        report_deleted(browser);
        return;
    }
    browser.run_program("affiche.exe");
}

}  // namespace

void show_routine(Browser& browser) {
    show_request(browser);
    browser.last_shown_number = browser.current_number;
}

void show_handler(Browser& browser) {
    Canvas& canvas = browser.system.screen();
    hide_pointer(browser.system);
    show_routine(browser);
    const bool usable = !browser.refused_flag;
    question_mark_button(canvas, usable ? Colour::red : Colour::dark_grey);
    panel_label(canvas, jouer_anchor, usable ? Colour::cyan : Colour::dark_grey, jouer_label);
    browser.record_open_flag = usable;
    browser.refused_flag = false;
    show_pointer(browser.system);
}

void calculation_handler(Browser& browser) {
    if (!browser.record_open_flag) {
        return;
    }
    Canvas& canvas = browser.system.screen();
    hide_pointer(browser.system);
    panel_label(canvas, retour_anchor, Colour::dark_grey, word_glyph_retour);
    panel_label(canvas, jouer_anchor, Colour::dark_grey, jouer_label);
    question_mark_button(canvas, Colour::dark_grey);

    browser.run_program("calcul.exe");

    panel_label(canvas, retour_anchor, Colour::cyan, word_glyph_retour);
    panel_label(canvas, jouer_anchor, Colour::cyan, jouer_label);
    panel_label(canvas, question_mark_anchor, Colour::red, question_mark_glyph);
    show_pointer(browser.system);
}

void jouer_command(Browser& browser) {
    {
        Traps::Hold hold{browser.system.traps()};
        const Choice choice = browser.system.check(browser.data.choose(browser.current_number));
        browser.report.tell(choice_text(choice) + "\n");
    }
    browser.exit_flag = true;
    hide_pointer(browser.system);
}

}  // namespace numerix
