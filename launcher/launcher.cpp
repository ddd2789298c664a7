#include "launcher.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>
#include <vector>

#include "data/data_set.h"
#include "data/deal_settings.h"
#include "data/duel.h"
#include "data/scores.h"
#include "data/share_line.h"
#include "deal.h"
#include "duel.h"
#include "ipc/control_client.h"
#include "platform/process.h"
#include "platform/session_report.h"
#include "platform/whole_number.h"
#include "road.h"
#include "session_display.h"
#include "solver/deal.h"

namespace numerix {

namespace {

constexpr auto title_time = std::chrono::seconds{2};

// The status of a session ended by Ctrl+C, as a shell gives a command it interrupted.
constexpr int interrupted_status = 128 + SIGINT;

// Set by a Ctrl+C on the terminal during a session.
volatile std::sig_atomic_t interrupted = 0;

constexpr std::pair<std::string_view, Session> verbs[] = {
    {"play", Session::play},   {"rounds", Session::rounds}, {"daily", Session::daily},
    {"entry", Session::entry}, {"lire", Session::lire},     {"draw", Session::draw},
    {"stats", Session::stats}, {"demo", Session::demo},     {"help", Session::help},
    {"duel", Session::duel},
};

// Runs one program of the suite in `folder` (the current one when none) and waits for it.
// Returns its exit status, or a negative value when it could not be started or was killed. It
// ends with the launcher, however the launcher ends.
int run_program_in(const std::filesystem::path& program,
                   const std::optional<std::filesystem::path>& folder,
                   const std::vector<std::string>& arguments) {
    const StartedProcess child = start_process(
        {.program = program, .arguments = arguments, .folder = folder, .ends_with_caller = true});
    if (!child) {
        std::cerr << "numerix: cannot start " << program.filename().string() << ": "
                  << child.failure << "\n";
        return -1;
    }
    const int status = wait_for_exit(child.pid);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the display the programs draw on still answers. A program also ends when the person
// closes the display's window; the session then stops rather than open a new window for the
// next program. It must welcome a connection: the socket of a display just killed can still
// take one for a moment while the system closes it.
bool display_still_open() {
    std::string reason;
    return ControlClient::connect(display_socket_path(), reason).has_value();
}

// Waits `length`, or less when the person interrupts: whether it waited it all.
bool pause_for(std::chrono::nanoseconds length) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(length);
    timespec left{static_cast<time_t>(seconds.count()),
                  static_cast<long>((length - seconds).count())};
    while (!interrupted && ::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    return !interrupted;
}

// Where a program of the rounds tells the session what it did; nothing, said, when the system
// has none to give.
std::optional<ReportFile> report_file() {
    std::string failure;
    std::optional<ReportFile> report = ReportFile::create(failure);
    if (!report) {
        std::cerr << "numerix: cannot make a file for the programs' reports: " << failure << "\n";
    }
    return report;
}

class Launcher {
  public:
    Launcher(const LaunchPlan& plan, std::filesystem::path programs)
        : plan_(plan), programs_(std::move(programs)) {}

    int run() {
        if (plan_.session == Session::help) {
            std::cout << launch_usage;
            return 0;
        }
        if (plan_.session == Session::draw) {
            const int refused = prepare_data_folder();
            return refused != 0 ? refused : deal_puzzles(plan_.data_folder, plan_.deal, std::cout);
        }
        if (plan_.session == Session::stats && (plan_.stats_text || plan_.stats_png)) {
            return stats_without_display();
        }
        stop_on_interrupt();
        const int status = run_session();
        return interrupted ? interrupted_status : window_closed_ ? 0 : status;
    }

  private:
    // The session's programs, on its display.
    int run_session() {
        if (plan_.session != Session::demo) {
            if (const int refused = prepare_data_folder(); refused != 0) {
                return refused;
            }
        }
        if (plan_.session == Session::duel) {
            return run_duel(plan_, programs_, interrupted);
        }
        if (!(display_ = SessionDisplay::open(session_name(), plan_.web))) {
            return 1;
        }
        switch (plan_.session) {
            case Session::whole:
                return whole_session();
            case Session::play:
                return road();
            case Session::rounds:
                return rounds();
            case Session::daily:
                return daily();
            case Session::entry:
                return step("entry") ? 0 : 1;
            case Session::lire:
                return lire_reporting_choice().ran ? 0 : 1;
            case Session::stats:
                return step("bilan") ? 0 : 1;
            case Session::demo:
                return demo() ? 0 : 1;
            case Session::draw:
            case Session::help:
            case Session::duel:
                break;
        }
        return 1;
    }

    // A Ctrl+C on the terminal ends the program running (it is in the launcher's process group)
    // and, through the flag, the session, which still says its tally. Not restarted: the waits
    // for a program and the pauses between screens look at the flag.
    static void stop_on_interrupt() {
        struct sigaction on_interrupt {};
        on_interrupt.sa_handler = [](int) { interrupted = 1; };
        sigemptyset(&on_interrupt.sa_mask);
        ::sigaction(SIGINT, &on_interrupt, nullptr);
    }

    // How another session names this one when it finds the display taken.
    std::string session_name() const {
        std::string name{"\"numerix"};
        if (plan_.web) {
            name += " --web " + *plan_.web;
        }
        for (const auto& [verb, session] : verbs) {
            if (session == plan_.session) {
                name += ' ';
                name += verb;
            }
        }
        name += '"';
        if (plan_.session != Session::demo) {
            std::error_code ignored;
            name +=
                " on " +
                std::filesystem::absolute(plan_.data_folder, ignored).lexically_normal().string();
        }
        return name + " (process " + std::to_string(::getpid()) + ")";
    }

    // 0 once the data folder holds a data set, else the launcher's exit status.
    int prepare_data_folder() {
        const std::filesystem::path& folder = plan_.data_folder;
        std::error_code error;
        if (!std::filesystem::exists(folder, error)) {
            if (!plan_.make_missing_folder) {
                return refuse_missing_folder();
            }
            std::cout << "numerix: making the data folder " << folder.string() << "\n";
            std::filesystem::create_directories(folder, error);
        }
        if (error || !std::filesystem::is_directory(folder, error)) {
            std::cerr << "numerix: cannot create the data folder " << folder.string() << ": "
                      << (error ? error.message() : "a file of that name is in the way") << "\n";
            return 1;
        }
        if (access(folder.c_str(), W_OK) != 0) {
            std::cerr << "numerix: the data folder " << folder.string()
                      << " cannot be written: " << std::strerror(errno) << "\n";
            return 1;
        }
        if (std::filesystem::exists(folder / data_file::records)) {
            return 0;
        }
        std::cout << "numerix: new data set in " << folder.string() << "\n";
        return step("initdata") ? 0 : 1;
    }

    // bilan's table or picture, from the data set as it is: nothing is made, and bilan's own
    // report of what went wrong is the one line said.
    int stats_without_display() const {
        const std::filesystem::path& folder = plan_.data_folder;
        std::error_code error;
        if (!std::filesystem::exists(folder / data_file::records, error)) {
            std::cerr << "numerix: " << folder.string()
                      << (std::filesystem::is_directory(folder, error)
                              ? " holds no data set: it has no \"chi.dat\""
                              : " is no data folder: there is no folder of that name")
                      << "\n";
            return 1;
        }
        std::vector<std::string> arguments{"--text"};
        if (plan_.stats_png) {
            // bilan runs in the data folder: the file is named from where numerix was started.
            arguments = {"--png", std::filesystem::absolute(*plan_.stats_png, error).string()};
        }
        const int status = run_program_in(programs_ / "bilan", folder, arguments);
        return status < 0 ? 1 : status;
    }

    int refuse_missing_folder() const {
        const std::string name = plan_.data_folder.string();
        std::string what{"there is no folder "};
        what += name;
        what +=
            " here, and it is not a verb (play, rounds, daily, entry, lire, draw, stats, duel, "
            "demo, help);\n";
        what += "to make a new data folder of that name, write it with a \"/\", as in ./";
        what += name;
        return launch_command.mistake(what);
    }

    int whole_session() {
        if (!step("splash") || !pause_for(title_time) || !step("entry")) {
            if (interrupted) {
                std::cout << tally_line({}) << "\n";  // stopped before the first round
            }
            return 1;
        }
        if (!display_still_open()) {
            std::cout << "numerix: the window was closed\n";
            return 0;
        }
        return rounds();
    }

    // lire, and for each draw chosen with "Jouer" a round of jeu; a round played to its end is
    // counted and its draw purged, unless kept. lire tells the session the record it chose and
    // jeu the line of a round played to its end, and the session hands the choice to jeu and
    // purge itself: another session in the same folder, whose "Jouer" rewrites "ouv.dat" and
    // whose rounds add to "scores.dat", changes neither the draw played and purged nor the tally.
    int rounds() {
        Tally tally;
        int status = 0;
        std::optional<int> played_number;
        for (;;) {
            const LireEnd lire = lire_reporting_choice(played_number);
            if (!lire.chosen) {
                status = lire.ran ? 0 : 1;
                break;
            }
            played_number = lire.chosen->number;
            const std::string chosen = choice_text(*lire.chosen);
            const std::optional<RoundReport> played = round_of(chosen, plan_.seconds, {});
            if (!played) {
                status = 1;
                break;
            }
            if (!after_round(*played, chosen, tally, status)) {
                break;
            }
        }
        std::cout << tally_line(tally) << "\n";
        return status;
    }

    // The player's road: donne, and a round of jeu on each draw it deals. "Encore" on a round's
    // end screen deals the next at once, with the same choices (donne --again); "Retour", or a
    // round abandoned, brings the deal screen back; leaving it ends the session. A dealt draw
    // played to its end is purged as a chosen one is.
    int road() {
        Tally tally;
        int status = 0;
        bool again = false;
        for (;;) {
            const DonneEnd deal = donne_dealing(again ? std::vector<std::string>{"--again"}
                                                      : std::vector<std::string>{});
            if (!deal.dealt) {
                status = deal.ran ? 0 : 1;
                break;
            }
            const std::optional<RoundReport> played = dealt_round(*deal.dealt, tally, status);
            if (!played) {
                break;
            }
            again = played->encore;
        }
        std::cout << tally_line(tally) << "\n";
        return status;
    }

    // One round on the day's draw of the date given, or of today's.
    int daily() {
        Tally tally;
        int status = 0;
        const std::string date = date_text(plan_.date.value_or(local_date_today()));
        const DonneEnd deal = donne_dealing({"--daily", date});
        if (deal.dealt) {
            dealt_round(*deal.dealt, tally, status);
        } else {
            status = 1;
        }
        std::cout << tally_line(tally) << "\n";
        return status;
    }

    // The round on a draw donne dealt, said, played, counted and purged: jeu's report, or
    // nothing when the session stops. A round of the day's draw played to its end is followed
    // by the line to share; it has 45 seconds whatever --seconds says, as it has for every
    // player.
    std::optional<RoundReport> dealt_round(const Dealt& dealt, Tally& tally, int& status) {
        const std::string chosen = choice_text(dealt.choice);
        std::vector<std::string> played_as{"--dealt"};
        int seconds = plan_.seconds.value_or(dealt.seconds);
        if (dealt.daily) {
            played_as = {"--daily", date_text(*dealt.daily)};
            seconds = dealt.seconds;
            std::cout << record_line(dealt.choice, "dealt for " + played_as[1]) << "\n";
        } else {
            std::cout << record_line(dealt.choice, "dealt") << "\n";
        }
        std::optional<RoundReport> played = round_of(chosen, seconds, played_as);
        if (!played) {
            status = 1;
            return std::nullopt;
        }
        if (dealt.daily) {
            for (const ScoreLine& line : played->lines) {
                std::cout << share_line(line) << "\n";
            }
        }
        if (!after_round(*played, chosen, tally, status)) {
            return std::nullopt;
        }
        return played;
    }

    // Counts a round played to its end and purges its draw, unless kept: whether the session
    // goes on. A purge that fails sets `status` to 1.
    bool after_round(const RoundReport& played, const std::string& chosen, Tally& tally,
                     int& status) {
        for (const ScoreLine& line : played.lines) {
            ++tally.rounds;
            tally.points += line.score;
        }
        if (!played.lines.empty() && !plan_.keep && !step("purge", {"--chosen", chosen})) {
            status = 1;
            return false;
        }
        if (!display_still_open()) {
            std::cout << "numerix: the window was closed\n";
            return false;
        }
        return true;
    }

    // jeu on the draw chosen, played as `played_as` says (none for a choice in lire): the line
    // of the round when it was played to its end, none when it was abandoned, and whether
    // "Encore" was asked for; nothing when jeu failed.
    std::optional<RoundReport> round_of(const std::string& chosen, std::optional<int> seconds,
                                        const std::vector<std::string>& played_as) {
        const std::optional<ReportFile> report = report_file();
        if (!report) {
            return std::nullopt;
        }
        std::vector<std::string> arguments{"--chosen", chosen, "--report-fd", report->argument()};
        if (seconds) {
            arguments.insert(arguments.end(), {"--seconds", std::to_string(*seconds)});
        }
        arguments.insert(arguments.end(), played_as.begin(), played_as.end());
        if (!step("jeu", arguments)) {
            return std::nullopt;
        }
        Result<RoundReport> played = round_report_of(report->text());
        if (!played) {
            std::cerr << "numerix: " << played.error().describe() << "\n";
            return std::nullopt;
        }
        return *played;
    }

    struct DonneEnd {
        bool ran = false;  // to its end, with a deal or without
        std::optional<Dealt> dealt;
    };

    // donne, which deals a draw and tells the session; "--again" deals with the choices kept at
    // once, without the deal screen, and "--daily DATE" the day's draw of DATE.
    DonneEnd donne_dealing(const std::vector<std::string>& deal) {
        const std::optional<ReportFile> report = report_file();
        if (!report) {
            return {};
        }
        std::vector<std::string> arguments{"--report-fd", report->argument()};
        arguments.insert(arguments.end(), deal.begin(), deal.end());
        if (!step("donne", arguments)) {
            return {};
        }
        return {true, dealt_from_text(report->text())};
    }

    bool demo() {
        for (const char* screen : {"splash", "panel", "arcs", "wipe"}) {
            if (!step(screen) || !pause_for(title_time)) {
                return false;
            }
            if (!display_still_open()) {
                std::cout << "numerix: the window was closed\n";
                return true;
            }
        }
        return true;
    }

    struct LireEnd {
        bool ran = false;  // to its end, with a choice or without
        std::optional<Choice> chosen;
    };

    // lire, which tells the session the record it chose with "Jouer"; the choice is said. After
    // a round, lire comes back on the record after the one played.
    LireEnd lire_reporting_choice(std::optional<int> played_number = std::nullopt) {
        const std::optional<ReportFile> report = report_file();
        if (!report) {
            return {};
        }
        std::vector<std::string> arguments{"--report-fd", report->argument()};
        if (played_number) {
            arguments.insert(arguments.end(), {"--after", std::to_string(*played_number)});
        }
        if (!step("lire", arguments)) {
            return {};
        }
        const std::string text = report->text();
        const std::optional<Choice> chosen = choice_from_text(text.substr(0, text.find('\n')));
        if (chosen) {
            std::cout << chosen_record_line(*chosen) << "\n";
        }
        return {true, chosen};
    }

    // Runs `program` in the data folder; the screens of the demo need none and run where
    // numerix was started.
    bool step(const char* program, const std::vector<std::string>& arguments = {}) {
        if (interrupted) {
            return false;
        }
        const auto folder =
            plan_.session == Session::demo ? std::filesystem::path{"."} : plan_.data_folder;
        const bool display_was_open = display_still_open();
        // Closed between two programs: the next one would find no display.
        if (display_ && !display_was_open) {
            std::cout << "numerix: the window was closed\n";
            window_closed_ = true;
            return false;
        }
        const int status = run_program_in(programs_ / program, folder, arguments);
        if (interrupted) {
            return false;
        }
        // A display that died under the program is not a closed window: the session failed.
        if (status != 0 && display_was_open && !display_still_open()) {
            std::cerr << "numerix: the display went away\n";
            return false;
        }
        if (status != 0) {
            std::cerr << "numerix: " << program << " stopped"
                      << (status > 0 ? " with status " + std::to_string(status) : std::string{})
                      << "\n";
            return false;
        }
        return true;
    }

    LaunchPlan plan_;
    std::filesystem::path programs_;
    std::unique_ptr<SessionDisplay> display_;
    bool window_closed_ = false;
};

}  // namespace

namespace {

// What is wrong with a command line, as launch_command reports it; none when it is sound.
using Mistake = std::optional<std::string>;

// The command line as the steps of parse_launch_arguments take it apart, each from the front of
// what the steps before it left: the arguments, then the words among them (neither the verb nor
// an option nor an option's value).
struct Reading {
    std::vector<std::string> arguments;
    std::vector<std::string> words;
};

// --web and its address, wherever they stand; numerix-display judges the address itself.
Mistake take_web(LaunchPlan& plan, Reading& reading) {
    std::vector<std::string>& arguments = reading.arguments;
    const auto web = std::find(arguments.begin(), arguments.end(), "--web");
    if (web == arguments.end()) {
        return std::nullopt;
    }
    if (web + 1 == arguments.end() || is_option(*(web + 1))) {
        return "--web needs [ADDR:]PORT";
    }
    plan.web = *(web + 1);
    arguments.erase(web, web + 2);
    return std::nullopt;
}

// The verb, when the first argument is one; otherwise the whole suite.
Mistake take_verb(LaunchPlan& plan, Reading& reading) {
    std::vector<std::string>& arguments = reading.arguments;
    for (const auto& [verb, session] : verbs) {
        if (!arguments.empty() && arguments.front() == verb) {
            plan.session = session;
            arguments.erase(arguments.begin());
            break;
        }
    }
    return std::nullopt;
}

// Takes the option at `arguments[next]` (and its value after it) into `plan`; what is wrong
// with it otherwise.
Mistake take_option(LaunchPlan& plan, std::span<const std::string> arguments, std::size_t& next) {
    const std::string& option = arguments[next];
    const bool duel = plan.session == Session::duel;
    const bool rounds = plan.session == Session::whole || plan.session == Session::play ||
                        plan.session == Session::rounds || plan.session == Session::daily || duel;
    const bool timed = plan.session == Session::play || plan.session == Session::rounds || duel;
    const bool dealing = plan.session == Session::draw;
    const bool stats = plan.session == Session::stats;
    const std::string value = next + 1 < arguments.size() ? arguments[next + 1] : "";
    if (rounds && option == "--keep") {
        plan.keep = true;
    } else if (timed && option == "--seconds") {
        const auto seconds = whole_number_in(value, 10, 600);
        if (!seconds) {
            return "--seconds needs a whole number of seconds from 10 to 600";
        }
        plan.seconds = *seconds;
        ++next;
    } else if (plan.session == Session::daily && option == "--date") {
        if (!(plan.date = date_of(value))) {
            return "--date needs a date of the calendar, YYYY-MM-DD, not \"" + value + "\"";
        }
        ++next;
    } else if (stats && option == "--text") {
        plan.stats_text = true;
    } else if (stats && option == "--png") {
        if (value.empty()) {
            return "--png needs the name of the file to write";
        }
        plan.stats_png = value;
        ++next;
    } else if (duel && option == "--window") {
        plan.window_for_first = true;
    } else if (duel && option == "--names") {
        const std::size_t comma = value.find(',');
        if (comma == std::string::npos) {
            return "--names needs the two players' names, A,B";
        }
        plan.names = {value.substr(0, comma), value.substr(comma + 1)};
        for (const std::string& name : plan.names) {
            if (const auto fault = player_name_fault(name)) {
                return "--names: the name \"" + name + "\" " + *fault;
            }
        }
        ++next;
    } else if (dealing && option == "--solvable") {
        plan.deal.solvable = true;
    } else if (dealing && option == "--large") {
        const auto large = whole_number_in(value, 0, most_large_cards);
        if (!large) {
            return "--large needs a number of large cards from 0 to 4";
        }
        plan.deal.large = *large;
        ++next;
    } else if (dealing && option == "--seed") {
        const auto seed = whole_number<std::uint64_t>(value);
        if (!seed) {
            return "--seed needs a whole number";
        }
        plan.deal.seed = *seed;
        ++next;
    } else {
        return "unknown option " + option;
    }
    return std::nullopt;
}

// Every option, wherever it stands, before any word is taken for a data folder: an option
// mistyped would otherwise become the name of a new one.
Mistake take_options(LaunchPlan& plan, Reading& reading) {
    const std::vector<std::string>& arguments = reading.arguments;
    for (std::size_t next = 0; next < arguments.size(); ++next) {
        if (!is_option(arguments[next])) {
            reading.words.push_back(arguments[next]);
        } else if (Mistake mistake = take_option(plan, arguments, next)) {
            return mistake;
        }
    }
    return std::nullopt;
}

Mistake refuse_web_for_draw(LaunchPlan& plan, Reading&) {
    if (plan.web && plan.session == Session::draw) {
        return "draw needs no display: --web is for the sessions";
    }
    if (plan.stats_text && plan.stats_png) {
        return "stats writes a table (--text) or a picture (--png), not both";
    }
    if (plan.web && (plan.stats_text || plan.stats_png)) {
        return "stats --text and --png need no display: --web is for the sessions";
    }
    if (!plan.web && plan.session == Session::duel) {
        return "duel needs --web [ADDR:]PORT: player 2 plays in a browser";
    }
    return std::nullopt;
}

// draw's count, when the first word looks like one: digits, or a negative number (which is no
// option), refused.
Mistake take_count(LaunchPlan& plan, Reading& reading) {
    std::vector<std::string>& words = reading.words;
    if (plan.session != Session::draw || words.empty() || words.front().empty() ||
        !(std::isdigit(static_cast<unsigned char>(words.front().front())) ||
          words.front().front() == '-')) {
        return std::nullopt;
    }
    const auto count = whole_number_in(words.front(), 1, highest_record_number);
    if (!count) {
        return "the number of draws is 1 to 999, not " + words.front();
    }
    plan.deal.count = *count;
    words.erase(words.begin());
    return std::nullopt;
}

Mistake take_data_folder(LaunchPlan& plan, Reading& reading) {
    std::vector<std::string>& words = reading.words;
    const bool takes_folder = plan.session != Session::demo && plan.session != Session::help;
    if (takes_folder && !words.empty()) {
        plan.data_folder = words.front();
        plan.make_missing_folder = words.front().find('/') != std::string::npos;
        words.erase(words.begin());
    }
    return std::nullopt;
}

Mistake refuse_more_words(LaunchPlan&, Reading& reading) {
    if (!reading.words.empty()) {
        return "too many arguments";
    }
    return std::nullopt;
}

}  // namespace

std::variant<LaunchPlan, std::string> parse_launch_arguments(
    std::span<const std::string> arguments) {
    // In this order: each step reads what the steps before it left.
    constexpr Mistake (*steps[])(LaunchPlan&, Reading&) = {
        take_web,   take_verb,        take_options,      refuse_web_for_draw,
        take_count, take_data_folder, refuse_more_words,
    };
    LaunchPlan plan;
    Reading reading{{arguments.begin(), arguments.end()}, {}};
    for (const auto step : steps) {
        if (const Mistake mistake = step(plan, reading)) {
            return launch_command.mistake_text(*mistake);
        }
    }
    return plan;
}

std::filesystem::path programs_folder(const std::filesystem::path& launcher_executable) {
    std::error_code error;
    const auto launcher = std::filesystem::canonical(launcher_executable, error);
    auto beside = launcher.parent_path();
    if (error || std::filesystem::exists(beside / "entry")) {
        return beside;
    }
    return (beside / NUMERIX_LIBEXEC_RELATIVE).lexically_normal();
}

std::string chosen_record_line(const Choice& choice) {
    return record_line(choice, "chosen");
}

std::string tally_line(Tally tally) {
    const auto counted = [](int count, const char* one, const char* many) {
        return std::to_string(count) + ' ' + (count == 1 ? one : many);
    };
    return "numerix: " + counted(tally.rounds, "round", "rounds") + ", " +
           counted(tally.points, "point", "points");
}

int run_launch_plan(const LaunchPlan& plan, const std::filesystem::path& programs) {
    // The display started for the session saves its F12 pictures here.
    std::error_code error;
    if (const auto here = std::filesystem::current_path(error); !error) {
        setenv("NUMERIX_SHOT_FOLDER", here.c_str(), 0);
    }
    return Launcher{plan, programs}.run();
}

void put_first_on_path(const std::filesystem::path& folder) {
    const char* path = std::getenv("PATH");
    std::string value = folder.string();
    if (path && *path) {
        value += ':';
        value += path;
    }
    setenv("PATH", value.c_str(), 1);
}

}  // namespace numerix
