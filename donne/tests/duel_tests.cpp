// The deal screen of a duel, in process, the session's side played by the test over the socket
// pair: player 1's choices told and player 2's shown read-only, "Prêt" and who is ready, the
// countdown to the round, Escape ending the duel, and a session that fails.

#include <gtest/gtest.h>

#include <functional>

#include "donne/donne.h"
#include "donne/screen.h"
#include "gfx/cp850.h"
#include "gfx/text_grid.h"
#include "testing/in_process/in_process.h"
#include "testing/in_process/scripted_device.h"
#include "testing/in_process/scripted_referee.h"
#include "testing/temp_folder.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;
using testing::Outcome;

// The centre of a large-value button: half of its 46 pixels across, and y = 103, midway between 91
// and 115.
constexpr Point large_choice(int k) {
    return {196 + 55 * k + 23, 6 * 16 + 7};
}
// The centre of the "Jouer" frame, where a duel has "Prêt": 80 + 42 and 320 + 15.
constexpr Point pret{122, 335};
constexpr KeyPress enter{key_flag::num_lock, scan_code::enter};
constexpr KeyPress escape{key_flag::num_lock, scan_code::escape};

// The deal screen with its duel channel joined to a session that the test plays. A test queues
// messages and input before run(); each stage then checks what the screen has come to and queues
// what follows.
struct DuelDeal : testing::ScriptedReferee {
    DuelDeal() {
        state.duel.emplace().channel = std::move(program_end);
        drive(device);
    }

    // Player 0 is Alice, who leads, and player 1 is Bob.
    void start_as(int player) { say(DuelStart{player, 0, {"Alice", "Bob"}, {0, 0}, "d1"}); }
    void click(Point p) {
        device.queue_click(p);
        rest();
    }
    void key(KeyPress press) {
        device.queue_key(press);
        rest();
    }
    // A mouse reading with no button down. A duration lets that much time pass on the scripted
    // device, which is how the tests move the countdown on.
    void rest(std::chrono::microseconds lasting = std::chrono::microseconds{0}) {
        device.queue_mouse({0, {0, 0}}, lasting);
    }
    Outcome run() {
        return testing::run_in_process([this] { run_donne(state); }, failure);
    }
    std::string message() {
        // Screen rows count from 1 and the vector from 0, hence the - 1.
        const std::string text = text_grid_rows(device.page()).at(donne_screen::message_row - 1);
        const auto first = text.find_first_not_of(' ');
        return first == std::string::npos ? "" : text.substr(first);
    }

    testing::TempFolder folder;
    ScriptedDevice device;
    System system{device};
    DataSet data{folder.path()};
    DonneState state{system, data};
    std::optional<FileError> failure;
};

TEST(DonneDuel, player_2_sees_player_1s_choices_read_only_and_both_count_down_once_ready) {
    DuelDeal deal;
    deal.start_as(1);
    deal.say(DuelChoices{4, 90, 1});
    deal.rest();
    deal.click(large_choice(0));  // not player 2's to choose
    deal.key(enter);
    deal.stages.push_back([&] {
        EXPECT_EQ(deal.state.settings, (DealSettings{4, 90, true})) << "player 1's choices";
        // The click on 0 has sent nothing, because choose() returns early for a player who does
        // not lead.
        EXPECT_EQ(deal.heard(), std::vector<std::string>{"ready"});
        EXPECT_EQ(deal.message(), "Alice : pas prêt     Bob : prêt");
        deal.say(DuelOtherReady{});
        // The countdown ends 3 s from now. After the 1.5 s of rest, 1.5 s are left and the screen
        // shows 2, so the count rounds up.
        deal.say(DuelCountdown{(deal.device.now() + 3s).time_since_epoch().count()});
        deal.rest(1500ms);
    });
    deal.stages.push_back([&] {
        EXPECT_EQ(deal.message(), "départ dans 2");
        // Now 3.5 s have passed in all, beyond the end of the countdown, and the screen must end
        // by itself without a key.
        deal.rest(2s);
    });
    EXPECT_EQ(deal.run(), Outcome::program_ended);
    EXPECT_TRUE(deal.stages.empty());
    EXPECT_FALSE(deal.folder.contains(data_file::deal_settings))
        << "player 2 keeps none of player 1's choices";
}

TEST(DonneDuel, player_1s_choices_are_told_as_they_change_and_escape_ends_the_duel) {
    DuelDeal deal;
    deal.start_as(0);
    deal.rest();
    deal.click(large_choice(0));
    deal.click(pret);
    deal.stages.push_back([&] {
        deal.say(DuelOtherReady{});
        deal.rest();
    });
    deal.stages.push_back([&] {
        EXPECT_EQ(deal.message(), "Alice : prêt     Bob : prêt");
        deal.key(escape);
    });
    EXPECT_EQ(deal.run(), Outcome::program_ended);
    // The first line is the default choices, told at the start since nothing was kept; the second
    // follows the click on 0. The other player's readiness sends nothing back.
    EXPECT_EQ(deal.heard(), (std::vector<std::string>{"choices\t2\t45\t0", "choices\t0\t45\t0",
                                                      "ready", "leave"}));
    // Leaving by Escape goes through keep_settings, which writes because the choices differ from
    // the empty `kept`.
    EXPECT_EQ(deal.folder.read(data_file::deal_settings), "0,45,0\r\n");
}

TEST(DonneDuel, a_session_that_goes_away_or_speaks_out_of_turn_ends_the_deal_screen) {
    // Each fault comes after a proper start. "ready" is a word that a player sends, so from the
    // session it is no message; DuelAgain is one, but has no place in the deal.
    const struct {
        const char* what;
        std::function<void(DuelDeal&)> fault;
    } cases[] = {
        {"it closes its end", [](DuelDeal& deal) { deal.referee = DuelChannel{}; }},
        {"it says what is no message", [](DuelDeal& deal) { deal.referee.send("ready\n"); }},
        {"the other left", [](DuelDeal& deal) { deal.say(DuelOtherLeft{}); }},
        {"it speaks of a round", [](DuelDeal& deal) { deal.say(DuelAgain{}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DuelDeal deal;
        deal.start_as(1);
        deal.rest();
        deal.stages.push_back([&] {
            c.fault(deal);
            deal.rest(1s);
        });
        EXPECT_EQ(deal.run(), Outcome::program_ended);
        EXPECT_EQ(deal.message(), "l'adversaire a quitté le duel");
    }
}

// A well-formed message is still refused when it comes before the start, and the error quotes it.
TEST(DonneDuel, without_the_sessions_start_it_fails_with_the_reason) {
    DuelDeal deal;
    deal.referee.send("choices\t2\t45\t0\n");
    deal.rest();
    EXPECT_EQ(deal.run(), Outcome::program_failed);
    // An ASSERT, because the next check dereferences the failure.
    ASSERT_TRUE(deal.failure);
    EXPECT_EQ(deal.failure->describe(),
              "--duel-fd: cannot start the duel's deal: the session said \"choices\t2\t45\t0\", "
              "not the start");
}

}  // namespace
}  // namespace numerix
