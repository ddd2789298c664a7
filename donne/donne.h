#pragma once
// donne, the deal screen: the player chooses how many large values a draw has (0 to 4, or as
// the cards fall), how long a round lasts and whether only draws with an exact answer are
// dealt; "Jouer" (or Enter) deals one draw from the cards of the game, saves it as entry saves
// a draw, names it in "ouv.dat" as lire's "Jouer" does, tells the session, and ends. "Tirage du
// jour" (or T) does the same with the day's draw, the same for every player on the date. Escape
// or "Retour" leaves without dealing. "Bilan" (or B) shows the record screen, bilan, and comes
// back. The choices are kept in "donne.dat" for the next time.
//
//     start-up (the choices kept) -> deal screen -> polling loop -> Jouer: deal, save, tell, end
//                                                              -> Tirage du jour: the same
//                                                              -> Retour: end
//
// The whole program state is one DonneState; the procedures below are its steps.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "data/data_set.h"
#include "data/deal_settings.h"
#include "duel.h"
#include "platform/session_report.h"
#include "runtime/system.h"
#include "toolkit/command_queue.h"
#include "toolkit/mouse.h"

namespace numerix {

// What a click or a key asks for. The trap handlers and the buttons only queue commands; the
// polling loop carries them out between its passes.
struct DonneCommand {
    enum class Kind {
        choose_large,
        choose_seconds,
        choose_solvable,
        play,
        play_daily,
        bilan,
        leave
    };
    Kind kind = Kind::leave;
    // choose_large: 0 to 4, or -1 for as the cards fall; choose_seconds: the seconds;
    // choose_solvable: 1 or 0.
    int value = 0;
};

struct DonneState {
    DonneState(System& system, DataSet& data) : system(system), data(data) {}
    DonneState(const DonneState&) = delete;
    DonneState& operator=(const DonneState&) = delete;

    System& system;
    DataSet& data;
    // Where the session learns the draw dealt.
    SessionReport report;

    DealSettings settings;
    // As "donne.dat" held them, so that only a change is written.
    std::optional<DealSettings> kept;

    // The deal screen of a duel, refereed by the session over its line.
    std::optional<DonneDuel> duel;

    bool done = false;
    CommandQueue<DonneCommand> commands;
    MouseState mouse{};
};

// What the command line asks for: `--report-fd FD`, and a deal at once, without the screen:
// `--again`, with the choices kept (the session's "Encore"), or `--daily DATE`, the day's draw
// of that date.
struct DonneOptions {
    SessionReport report;
    bool again = false;
    std::optional<std::chrono::year_month_day> daily;
    DuelChannel duel;  // `--duel-fd FD`
};
std::variant<DonneOptions, std::string> donne_options(std::span<const std::string> arguments);

// The choices kept in the data folder; the defaults when there are none, or when the file is
// damaged, which is said in one line on standard error.
std::optional<DealSettings> kept_settings(const DataSet& data);

// What a deal is told to the session as, the choice aside: a draw by `settings` with their
// seconds, or the day's draw of `daily` with the seconds of the day's round.
Dealt deal_asked(const DealSettings& settings, std::optional<std::chrono::year_month_day> daily);

// One draw dealt as `asked` says, saved as entry saves one and named in "ouv.dat": the draw
// told to the session, or none when no record number is left.
Result<std::optional<Dealt>> deal_and_choose(DataSet& data, const DealSettings& settings,
                                             Dealt asked);
void tell_session(const SessionReport& report, const Dealt& dealt);

// The whole program, from start-up to its end; ends with System::end.
[[noreturn]] void run_donne(DonneState& state);

void draw_deal_screen(DonneState& state);
void set_up_traps(DonneState& state);
void polling_loop(DonneState& state);
void carry_out(DonneState& state, const DonneCommand& command);
// Writes the choices to "donne.dat" when they differ from those kept.
void keep_settings(DonneState& state);

}  // namespace numerix
