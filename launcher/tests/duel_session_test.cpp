// `numerix duel` through the real launcher, on its two headless displays, each driven as a
// player's browser would drive it: the deal screens, a round played on both, the end screens,
// "Retour", Escape ending the duel for both, the score lines, and the displays and ports freed
// however the session ends.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <regex>

#include "data/scores.h"
#include "desktop.h"
#include "gfx/png_file.h"

namespace numerix::testing {
namespace {

// A port nothing listens on now, for player 1, and player 2 on the next one; 0 when the system
// gives none.
int free_port() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(probe);
    return port < 65535 ? port : 0;
}

// Whether a browser view could listen on `port` again: nothing holds it.
bool port_free(int port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const int reuse = 1;
    ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    const bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return bound;
}

// The duel running, and both players' screens.
struct Duel {
    explicit Duel(const std::vector<std::string>& options = {}) {
        std::vector<std::string> arguments{"duel", "--web", "127.0.0.1:" + std::to_string(port),
                                           "--names", "Alice,Bob"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.emplace_back("./data");
        session.emplace(desktop.start("numerix", arguments));
        const std::regex said{"player ([12])'s display is at (\\S+)"};
        for (int attempt = 0; attempt < 1000 && !(screens[0] && screens[1]); ++attempt) {
            const std::string output = session->output();
            for (std::sregex_iterator it{output.begin(), output.end(), said}, end; it != end;
                 ++it) {
                const std::size_t player = (*it)[1] == "1" ? 0 : 1;
                if (!screens[player]) {
                    sockets[player] = (*it)[2].str();
                    if (auto control = control_once_up(sockets[player])) {
                        screens[player].emplace(std::move(*control));
                    }
                }
            }
            std::this_thread::sleep_for(10ms);
        }
    }

    ControlClient& screen(int player) { return *screens[static_cast<std::size_t>(player)]; }
    std::string row(int player, int number) {
        return text_grid_rows(screen(player).page()).at(static_cast<std::size_t>(number - 1));
    }
    // Until `holds` is true, ten seconds at most: what one screen does reaches the other through
    // the session, later than that screen's own drawing.
    template <typename Condition>
    static bool eventually(Condition holds) {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            if (holds()) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // Until text row `number` of the player's screen holds `part`.
    ::testing::AssertionResult shows(int player, int number, const std::string& part) {
        if (eventually([&] { return row(player, number).find(part) != std::string::npos; })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "row " << number << " of player " << player + 1 << " is \"" << row(player, number)
               << "\", not with \"" << part << "\"; the session said:\n"
               << session->output();
    }

    Desktop desktop;
    int port = free_port();
    std::optional<RunningProgram> session;
    std::array<std::filesystem::path, 2> sockets;
    std::array<std::optional<ControlClient>, 2> screens;
};

// When NUMERIX_SCREENSHOTS names a folder, the duel leaves the README's pictures there.
void keep_screenshot(ControlClient& screen, const char* name) {
    if (const char* folder = std::getenv("NUMERIX_SCREENSHOTS")) {
        const PageMemory& page = screen.page();
        EXPECT_TRUE(write_indexed_png(std::filesystem::path{folder} / name, page_width, page_height,
                                      {&page.pixels[0][0], sizeof page.pixels}));
    }
}

constexpr int message_row = 28;  // the deal screen's, and the duel's verdict on the end screen
constexpr int round_message_row = 25;  // jeu's message display

TEST(DuelSession, a_round_on_both_screens_then_retour_and_escape_end_the_duel_for_both) {
    Duel duel;
    ASSERT_TRUE(duel.screens[0] && duel.screens[1]) << duel.session->output();
    EXPECT_TRUE(duel.shows(1, message_row, "Alice : pas prêt     Bob : pas prêt"));

    // Player 1 chooses 3 large values; player 2's screen shows it and cannot change it.
    ASSERT_TRUE(press(duel.screen(0), "kp3"));
    ASSERT_TRUE(press(duel.screen(1), "kp0"));
    ASSERT_TRUE(idle(duel.screen(0)));
    ASSERT_TRUE(idle(duel.screen(1)));
    constexpr Point frame_of_3{196 + 55 * 3, 6 * 16 + 7};
    constexpr Point frame_of_0{196, 6 * 16 + 7};
    EXPECT_TRUE(Duel::eventually([&] { return duel.screen(1).page().at(frame_of_3) == 14; }))
        << "framed in yellow";
    EXPECT_NE(duel.screen(1).page().at(frame_of_0), 14);

    ASSERT_TRUE(press(duel.screen(1), "enter"));
    EXPECT_TRUE(duel.shows(0, message_row, "Alice : pas prêt     Bob : prêt"));
    ASSERT_TRUE(press(duel.screen(0), "enter"));
    EXPECT_TRUE(duel.shows(1, message_row, "départ dans"));

    // The round: player 1 validates at once and waits; player 2 sees it, then validates.
    ASSERT_TRUE(duel.shows(0, round_message_row, "choisir un nombre"));
    ASSERT_TRUE(duel.shows(1, round_message_row, "choisir un nombre"));
    ASSERT_TRUE(press(duel.screen(0), "enter"));
    EXPECT_TRUE(duel.shows(0, round_message_row, "en attente de l'adversaire"));
    EXPECT_TRUE(duel.shows(0, 29, "Bob : "));
    EXPECT_TRUE(duel.shows(1, 29, "Alice a terminé en"));
    for (const char* key : {"kp1", "kp+", "kp2", "enter"}) {
        ASSERT_TRUE(press(duel.screen(1), key));
    }
    for (int player : {0, 1}) {
        EXPECT_TRUE(duel.shows(player, message_row, "Alice : "));
        EXPECT_TRUE(duel.shows(player, 16, "Alice"));
        EXPECT_TRUE(duel.shows(player, 16, "Bob"));
    }
    EXPECT_TRUE(duel.shows(1, 22, "étapes      1")) << "player 2's step counted";
    for (int player : {0, 1}) {
        EXPECT_EQ(duel.row(player, 29).find("Bilan"), std::string::npos) << "no record in a duel";
    }

    // "Encore" on one is shown on both; "Retour" on the other brings both back to the deal
    // screens; Escape there ends the duel.
    ASSERT_TRUE(press(duel.screen(0), "enter"));
    EXPECT_TRUE(duel.shows(0, 29, "Encore : en attente de Bob"));
    EXPECT_TRUE(duel.shows(1, 29, "Alice : Encore"));
    ASSERT_TRUE(idle(duel.screen(1)));
    keep_screenshot(duel.screen(0), "duel-end-1.png");
    keep_screenshot(duel.screen(1), "duel-end-2.png");
    ASSERT_TRUE(press(duel.screen(1), "escape"));
    EXPECT_TRUE(duel.shows(1, 3, "nouvelle donne"));
    EXPECT_TRUE(duel.shows(0, 3, "nouvelle donne"));
    ASSERT_TRUE(idle(duel.screen(0)));
    ASSERT_TRUE(press(duel.screen(0), "escape"));
    EXPECT_TRUE(duel.shows(1, message_row, "l'adversaire a quitté le duel"));
    EXPECT_EQ(duel.session->wait_for_exit(15s), 0) << duel.session->output();

    const std::string said = duel.session->output();
    EXPECT_NE(said.find("joueur 1 : http://127.0.0.1:" + std::to_string(duel.port) + "/?key="),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("joueur 2 : http://127.0.0.1:" + std::to_string(duel.port) + "/?key="),
              std::string::npos);
    EXPECT_TRUE(std::regex_search(said, std::regex{"numerix: Alice : [01], Bob : [01]\n$"}))
        << said;

    // One line a player, the same duel's.
    Result<ScoreLines> lines = read_scores(DataSet{duel.desktop.folder() / "data"});
    ASSERT_TRUE(lines) << lines.error().describe();
    ASSERT_EQ(lines->lines.size(), 2u);
    std::array<std::string, 2> names;
    for (std::size_t p = 0; p < 2; ++p) {
        const auto& details = lines->lines[p].details;
        ASSERT_TRUE(details && details->duel);
        EXPECT_EQ(details->played, Played::duel);
        names[p] = details->duel->player_name;
        EXPECT_EQ(details->duel->duel_id, lines->lines[0].details->duel->duel_id);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::array<std::string, 2>{"Alice", "Bob"}));
    for (const auto& socket : duel.sockets) {
        EXPECT_TRUE(display_gone(socket));
    }
}

// However the session ends, both displays end with it and both ports are free again.
TEST(DuelSession, ctrl_c_or_a_kill_ends_both_displays_and_frees_both_ports) {
    for (const int signal : {SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal == SIGINT ? "Ctrl+C" : "kill -9");
        Duel duel;
        ASSERT_TRUE(duel.screens[0] && duel.screens[1]) << duel.session->output();
        ASSERT_TRUE(idle(duel.screen(1)));
        duel.screens[0].reset();
        duel.screens[1].reset();
        ::kill(signal == SIGINT ? -duel.session->pid() : duel.session->pid(), signal);
        const std::optional<int> status = duel.session->wait_for_exit(15s);
        if (signal == SIGINT) {
            EXPECT_EQ(status, 130) << duel.session->output();
            EXPECT_NE(duel.session->output().find("numerix: Alice : 0, Bob : 0"),
                      std::string::npos);
        }
        for (const auto& socket : duel.sockets) {
            EXPECT_TRUE(display_gone(socket));
        }
        EXPECT_TRUE(port_free(duel.port));
    }
}

TEST(DuelSession, a_name_with_a_comma_a_control_or_too_long_is_refused_with_status_2) {
    for (const char* names :
         {"Alice,Bob,Carole", "Alice,Bob\t", "Alice,Bartholomew-Jr", "Alice", "Alice,"}) {
        SCOPED_TRACE(names);
        Desktop desktop;
        auto session =
            desktop.start("numerix", {"duel", "--web", "127.0.0.1:1", "--names", names, "./d"});
        EXPECT_EQ(session.wait_for_exit(10s), 2);
        EXPECT_NE(session.output().find("numerix: --names"), std::string::npos) << session.output();
        EXPECT_FALSE(std::filesystem::exists(desktop.folder() / "d")) << "nothing made";
    }
    Desktop desktop;
    auto session = desktop.start("numerix", {"duel", "./d"});
    EXPECT_EQ(session.wait_for_exit(10s), 2);
    EXPECT_NE(session.output().find("duel needs --web"), std::string::npos) << session.output();
}

}  // namespace
}  // namespace numerix::testing
