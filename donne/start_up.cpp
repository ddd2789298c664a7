/*
 * Turns the command line into options and runs the deal screen from its first drawing to its end.
 * donne_options stops at the first mistake and returns its message in place of the options.
 * run_donne works on a state its caller has filled, and returns once the polling loop has seen
 * state.done.
 */
#include "command_line/command_line.h"
#include "data/scores.h"
#include "donne.h"
#include "screen.h"

namespace numerix {

std::variant<DonneOptions, std::string> donne_options(std::span<const std::string> arguments) {
    DonneOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--again") {
            options.again = true;
        } else if (argument == "--daily") {
            // The index moves on only if a value follows, so a trailing --daily does not read past
            // the arguments.
            const std::string date = i + 1 < arguments.size() ? arguments[++i] : "";
            if (!(options.daily = date_of(date))) {
                return "--daily needs a date of the calendar, YYYY-MM-DD, not \"" + date + "\"";
            }
        } else if (argument == "--duel-fd") {
            auto opened = DuelChannel::open(i + 1 < arguments.size() ? arguments[++i] : "");
            if (auto* mistake = std::get_if<std::string>(&opened)) {
                return *mistake;
            }
            options.duel = std::move(std::get<DuelChannel>(opened));
        } else if (argument == "--report-fd") {
            if (auto mistake = SessionReport::open_into(
                    options.report, i + 1 < arguments.size() ? arguments[++i] : "")) {
                return *mistake;
            }
        } else {
            return is_option(argument) ? "unknown option " + argument
                                       : "takes no arguments, not " + argument;
        }
    }
    // Tested after the loop, so the order of the two options does not matter.
    if (options.again && options.daily) {
        return "--again and --daily are two deals: give one";
    }
    return options;
}

void run_donne(DonneState& state) {
    state.system.screen().select_graphics_mode();
    draw_deal_screen(state);
    if (state.duel) {
        // Must follow draw_deal_screen, which sets state.settings from the kept choices: those are
        // what player 1 tells at once.
        start_duel_deal(state);
    }
    set_up_traps(state);
    show_pointer(state.system);
    polling_loop(state);
    hide_pointer(state.system);
    state.system.end();
}

void draw_deal_screen(DonneState& state) {
    state.settings = state.kept.value_or(DealSettings{});
    draw_screen(state.system.screen(), state.settings);
}

}  // namespace numerix
