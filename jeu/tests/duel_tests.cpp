// jeu in a duel, in process, the session's side played by the test over the socket pair: the
// shared start, the other's end said during the round, the wait for the other, both results
// side by side with the winner and the tally, "Encore" and "Retour", and a session that goes
// quiet or away.

#include <functional>

#include "round_fixture.h"
#include "testing/in_process/scripted_referee.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;

// The index click_operator takes for subtraction, as play_50_minus_3 uses it.
constexpr int minus = 1;

// Joins both sides of a duel in one object: the round under test and the referee that speaks for
// the session. It is kept apart from the gtest fixture so that the fault cases can build a fresh
// one for each pass of their loop.
struct DuelRun : RoundRun, testing::ScriptedReferee {
    DuelRun() {
        // The program's end is moved into the round, so the test keeps only the referee's end and
        // closing that one leaves the program's without a peer.
        round.duel.emplace().channel = std::move(program_end);
        round.dealt = true;
        round.played = Played::duel;
        drive(device);
    }

    void start_as_alice() { say(DuelStart{0, 0, {"Alice", "Bob"}, {1, 0}, "d1"}); }
    // Places count from 0 in the draw 100 75 50 25 3 6, so 2 is the 50 and 4 is the 3. The board
    // then holds 100, 75, 47, 25 and 6, of which 100 is nearest to 357: a gap of 257.
    void play_50_minus_3() {
        click_place(2);
        click_operator(minus);
        click_place(4);
    }
    std::string status() { return trimmed(row(29)); }
    std::string verdict() { return trimmed(row(28)); }
    static std::string trimmed(const std::string& text) {
        const auto first = text.find_first_not_of(' ');
        // A blank row gives npos, which substr would answer with an exception, so it becomes an
        // empty string. Only leading spaces are removed.
        return first == std::string::npos ? "" : text.substr(first);
    }
};

class JeuDuel : public ::testing::Test, public DuelRun {};

TEST_F(JeuDuel, a_player_who_validates_early_waits_then_sees_both_results_and_the_winner) {
    start_as_alice();
    rest();
    play_50_minus_3();
    rest(2s);
    rest();
    key(keys::enter);
    stages.push_back([this] {
        EXPECT_EQ(message(), "en attente de l'adversaire");
        // The round lasts 45 s and 2 s have gone, hence 43.
        EXPECT_EQ(status(), "Bob : 43 s") << "the other's clock runs on";
        // The fields are result, steps, seconds and points. The score line orders the last three
        // differently: points, steps, seconds.
        EXPECT_EQ(heard(), std::vector<std::string>{"ended\t100\t1\t2\t0"});
        say(DuelOtherEnded{10});
        say(DuelOtherResult{{357, 3, 10, 10}});
        rest();
    });
    stages.push_back([this] {
        EXPECT_EQ(panel_rows(33),
                  (std::vector<std::string>{"résultat    100", "écart       257", "étapes      1",
                                            "temps       2 s", "points      0"}));
        EXPECT_EQ(panel_rows(jeu_screen::step_column),
                  (std::vector<std::string>{"résultat    357", "écart       0", "étapes      3",
                                            "temps       10 s", "points      10"}));
        EXPECT_NE(row(16).find("Alice"), std::string::npos);
        EXPECT_NE(row(16).find("Bob"), std::string::npos);
        // The tally began at 1 to 0 in DuelStart; Bob's exact 357 beats 100 and makes it 1 to 1.
        EXPECT_EQ(verdict(), "Bob gagne     Alice : 1, Bob : 1");
        key(keys::enter);  // "Encore"
    });
    stages.push_back([this] {
        // Only "encore" is expected, since the earlier heard() already took the "ended" message.
        EXPECT_EQ(heard(), std::vector<std::string>{"encore"});
        EXPECT_EQ(status(), "Encore : en attente de Bob");
        say(DuelAgain{});
        rest();
    });
    EXPECT_EQ(run(), Outcome::program_ended);
    EXPECT_TRUE(stages.empty()) << "ended before every stage was seen";
    EXPECT_EQ(folder.read(data_file::scores),
              "4,357,100,0,1,2,2026-12-25T17:20:03,100,75,50,25,3,6,0,duel,Alice,d1\r\n");
}

TEST_F(JeuDuel, the_others_end_shows_during_the_round_and_escape_does_not_abandon_it) {
    // This player is now index 1, Bob, so the score line below carries his name, and Alice's win
    // takes the tally from 2 and 3 to 3 and 3.
    say(DuelStart{1, 0, {"Alice", "Bob"}, {2, 3}, "d1"});
    rest(1s);
    key(keys::escape);
    stages.push_back([this] {
        EXPECT_EQ(round.end, RoundEnd::running) << "a duel round is played to its end";
        say(DuelOtherEnded{7});
        say(DuelOtherResult{{350, 2, 7, 5}});
        // With the 1 s already spent, 50 s passes the 45 s limit, and the time recorded stops at
        // 45.
        rest(50s);  // this player's time runs out
    });
    stages.push_back([this] {
        EXPECT_EQ(round.end, RoundEnd::clock);
        EXPECT_EQ(verdict(), "Alice gagne     Alice : 3, Bob : 3");
        EXPECT_EQ(panel_rows(33)[0], "résultat    350") << "player 1 first on both screens";
        EXPECT_EQ(panel_rows(jeu_screen::step_column)[3], "temps       45 s");
        key(keys::escape);  // "Retour"
    });
    EXPECT_EQ(run(), Outcome::program_ended);
    EXPECT_EQ(heard(), (std::vector<std::string>{"ended\t100\t0\t45\t0", "retour"}));
    EXPECT_EQ(folder.read(data_file::scores),
              "4,357,100,0,0,45,2026-12-25T17:20:03,100,75,50,25,3,6,0,duel,Bob,d1\r\n");
}

TEST_F(JeuDuel, a_tie_in_every_way_is_egalite_and_counts_for_neither) {
    start_as_alice();
    rest();
    play_50_minus_3();
    key(keys::enter);
    stages.push_back([this] {
        // Equal to this player's own 100, one step, 0 s and 0 points, as no time was spent before
        // Enter. The tally stays at 1 to 0.
        say(DuelOtherResult{{100, 1, 0, 0}});
        rest();
    });
    stages.push_back([this] {
        EXPECT_EQ(verdict(), "égalité     Alice : 1, Bob : 0");
        // No key is pressed here: the other's choice alone ends the program.
        say(DuelBack{});  // the other chose "Retour"
        rest();
    });
    EXPECT_EQ(run(), Outcome::program_ended);
}

// However the session fails this player, the round is played and recorded, and jeu ends
// without waiting for ever.
TEST(JeuDuelFaults, a_session_that_goes_quiet_or_away_never_holds_the_player) {
    // Silence has its own text, while a closed end, an unreadable message and a declared departure
    // all read as the other having left.
    const struct {
        const char* what;
        std::function<void(DuelRun&)> fault;
        const char* status;
    } cases[] = {
        {"it never answers", [](DuelRun&) {}, "l'adversaire ne répond plus"},
        {"it closes its end", [](DuelRun& run) { run.referee = DuelChannel{}; },
         "l'adversaire a quitté le duel"},
        {"it says what is no message", [](DuelRun& run) { run.referee.send("other-result 1\n"); },
         "l'adversaire a quitté le duel"},
        {"the other left", [](DuelRun& run) { run.say(DuelOtherLeft{}); },
         "l'adversaire a quitté le duel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DuelRun run;
        run.start_as_alice();
        run.rest();
        run.key(keys::enter);
        run.stages.push_back([&] {
            c.fault(run);
            // Longer than the 55 s bound checked below, so a program that merely sat through this
            // rest would fail the test.
            run.rest(60s);
        });
        EXPECT_EQ(run.run(), Outcome::program_ended);
        // The failure text stands on the row where the winner would otherwise be named.
        EXPECT_EQ(run.verdict(), c.status);
        EXPECT_LT(run.device.now(), Clock::time_point{55s}) << "gave up by the end of time";
        EXPECT_TRUE(run.folder.contains(data_file::scores));
    }
}

}  // namespace
}  // namespace numerix
