// "scores.dat": the line each round played to its end appends, its bytes, how every line reads
// back (the old form, the new, damaged ones), and what a crash or initdata leaves of the file.

#include "data/scores.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "data/lock.h"

#include "data_fixture.h"

namespace numerix {
namespace {

using fixture::killed_at_step;

// A calendar day plus a time of day, with no zone attached. It has to stay equal to the
// 2026-12-25T17:20:03 written out in the texts below.
constexpr LocalTime christmas_evening = std::chrono::local_days{std::chrono::year{2026} / 12 / 25} +
                                        std::chrono::hours{17} + std::chrono::minutes{20} +
                                        std::chrono::seconds{3};

// A line of the first six fields alone, as rounds were recorded before the others, and one with
// them all.
constexpr ScoreLine first_round{4, 357, 357, 10, 3, 12};
// The exact bytes of first_round, CR LF included. Tests build whole files by joining these texts,
// so a change to the round needs the same change here.
const std::string first_text = "4,357,357,10,3,12\r\n";
constexpr ScoreLine second_round{
    7,
    912,
    905,
    5,
    5,
    45,
    RoundDetails{christmas_evening, {100, 75, 50, 25, 3, 6}, 1, Played::dealt}};
// Fifteen fields: the first six, the end of the round, six values, the hints taken and the way of
// play.
const std::string second_text = "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,dealt\r\n";

// A folder without the file reads as an empty list and not as an error. The file's bytes are
// compared after both appends, which shows that the second left the first line untouched.
TEST(Scores, each_round_appends_one_line_and_reads_back_in_order) {
    testing::TempFolder folder;
    const DataSet data{folder.path()};
    Result<ScoreLines> none = read_scores(data);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->lines.empty()) << "no file yet holds no line";

    ASSERT_TRUE(append_score(data, first_round));
    EXPECT_EQ(folder.read(data_file::scores), first_text);
    ASSERT_TRUE(append_score(data, second_round));
    EXPECT_EQ(folder.read(data_file::scores), first_text + second_text);

    Result<ScoreLines> read = read_scores(data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->lines, (std::vector<ScoreLine>{first_round, second_round}));
    EXPECT_EQ(read->skipped_lines, 0);
}

// Starts from second_round and changes two details. The date of the draw and the duel stay unset,
// so a daily or duel line needs daily_of or in_duel to fill in its extra fields.
ScoreLine played(Played how, int hints_taken) {
    ScoreLine line = second_round;
    line.details->played = how;
    line.details->hints_taken = hints_taken;
    return line;
}

// The date of the draw is apart from the end of the round, which stays at 25 December 17:20:03. A
// draw of 20 December can thus be recorded as ended five days later.
ScoreLine daily_of(std::chrono::year_month_day date, int hints_taken) {
    ScoreLine line = played(Played::daily, hints_taken);
    line.details->draw_date = date;
    return line;
}

// The name and the id become the last two fields, after the word duel, which makes seventeen in
// all.
ScoreLine in_duel(const std::string& name, const std::string& id) {
    ScoreLine line = played(Played::duel, 0);
    line.details->duel = DuelPart{name, id};
    return line;
}

// Each form of a line as the suite writes it, and what it reads as.
TEST(Scores, every_form_of_a_line_reads_and_is_written_back_byte_for_byte) {
    // The edges of what is accepted: a negative first field, a result of 2147483648, one more than
    // 32 signed bits hold, a name with accents or a blank, and 29 February in the leap year 2028.
    const struct {
        std::string text;
        ScoreLine line;
    } cases[] = {
        {first_text, first_round},
        {"-3,0,2147483648,-1,0,0\r\n", {-3, 0, 2147483648, -1, 0, 0}},
        {"7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,0,chosen\r\n",
         played(Played::chosen, 0)},
        {second_text, played(Played::dealt, 1)},
        {"7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,2,daily,2026-12-20\r\n",
         daily_of(std::chrono::year{2026} / 12 / 20, 2)},
        {"7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,0,duel,Hélène,20261225-1720-"
         "3fa9\r\n",
         in_duel("Hélène", "20261225-1720-3fa9")},
        {"7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,0,duel,Joueur 2,x\r\n",
         in_duel("Joueur 2", "x")},
        {"1,100,100,10,1,1,2028-02-29T00:00:00,1,1,9,9,10,25,0,chosen\r\n",
         {1, 100, 100, 10, 1, 1,
          RoundDetails{std::chrono::local_days{std::chrono::year{2028} / 2 / 29},
                       {1, 1, 9, 9, 10, 25},
                       0,
                       Played::chosen}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ScoreLines read = score_lines_of(c.text);
        EXPECT_EQ(read.lines, std::vector<ScoreLine>{c.line});
        EXPECT_EQ(read.skipped_lines, 0);
        // The written text carries its own CR LF, so it is compared with the whole case and not
        // with a trimmed line.
        EXPECT_EQ(score_line_text(c.line), c.text);
    }
}

// An empty line is neither a round nor damage: the count of skipped lines stays 0. The last line
// may lack its line end, in part or whole, and still counts as a round.
TEST(Scores, lines_read_whatever_their_line_ends_and_empty_lines_hold_no_round) {
    const struct {
        const char* what;
        std::string text;
        std::vector<ScoreLine> lines;
    } cases[] = {
        {"an empty file", "", {}},
        {"a last line without its line end",
         first_text + second_text.substr(0, second_text.size() - 2),
         {first_round, second_round}},
        {"a last old line without its line end",
         second_text + "4,357,357,10,3,12",
         {second_round, first_round}},
        {"a last line ending in CR alone",
         first_text + "4,357,357,10,3,12\r",
         {first_round, first_round}},
        {"line ends of LF alone",
         "4,357,357,10,3,12\n7,912,905,5,5,45,2026-12-25T17:20:03,"
         "100,75,50,25,3,6,1,dealt\n",
         {first_round, second_round}},
        {"empty lines",
         "\r\n" + first_text + "\r\n\n" + second_text + "\r\n",
         {first_round, second_round}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScoreLines read = score_lines_of(c.text);
        EXPECT_EQ(read.lines, c.lines);
        EXPECT_EQ(read.skipped_lines, 0);
    }
}

// Each between two whole lines: the two read, and the damaged one is counted.
TEST(Scores, a_damaged_line_is_skipped_and_counted_and_the_others_read) {
    // A line passes with 6 fields, with 15, with 16 when the way of play is daily, or with 17 when
    // it is duel; other counts are damage. The remaining rows have an accepted count but one bad
    // field: 29 February 2026 is no day, 2147483648 is one too many for the seconds, and
    // Alexandrinette has 14 letters where the 8 characters of "Joueur 2" pass. The CR inside a
    // line must not end it, or that row would count two damaged lines instead of one.
    const struct {
        const char* what;
        const char* line;
    } damaged[] = {
        {"too few fields", "7,912,905"},
        {"cut inside the new fields", "7,912,905,5,5,45,2026-12-25T17:20:03,100,75"},
        {"one field too many", "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,dealt,1"},
        {"a field that is not a number", "4,357,x,10,3,12"},
        {"a number out of range", "4,357,357,10,3,2147483648"},
        {"an empty field", "4,,357,10,3,12"},
        {"a blank in a field", "4, 357,357,10,3,12"},
        {"a plus sign", "4,+357,357,10,3,12"},
        {"a CR inside the line", "4,357\r357,10,3,12"},
        {"a date that is no day", "7,912,905,5,5,45,2026-02-29T17:20:03,100,75,50,25,3,6,1,dealt"},
        {"an hour past 23", "7,912,905,5,5,45,2026-12-25T24:00:00,100,75,50,25,3,6,1,dealt"},
        {"a date without its T", "7,912,905,5,5,45,2026-12-25 17:20:03,100,75,50,25,3,6,1,dealt"},
        {"a time with its zone", "7,912,905,5,5,45,2026-12-25T17:20:03Z,100,75,50,25,3,6,1,dealt"},
        {"a signed part of the date",
         "7,912,905,5,5,45,2026-12-25T17:-0:03,100,75,50,25,3,6,1,dealt"},
        {"a value the game has not",
         "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,11,3,6,1,dealt"},
        {"hints below none", "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,-1,dealt"},
        {"an unknown way of play", "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,lire"},
        {"a number for the way of play",
         "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,2"},
        {"a field in the new place", "7,912,905,5,5,45,dealt"},
        {"the day's draw without its date",
         "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,daily"},
        {"a date after another way of play",
         "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,dealt,2026-12-20"},
        {"the day's draw on a date that is no day",
         "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,daily,2026-11-31"},
        {"the day's draw dated with a time",
         "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,daily,2026-12-20T00:00:00"},
        {"a field after the date",
         "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,daily,2026-12-20,1"},
        {"a duel without its fields",
         "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,duel"},
        {"a duel without its id",
         "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,duel,Alice"},
        {"a duel with a field too many",
         "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,duel,Alice,d1,2"},
        {"a duel's fields after another way of play",
         "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,dealt,Alice,d1"},
        {"an empty name", "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,duel,,d1"},
        {"a name too long",
         "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,duel,Alexandrinette,d1"},
        {"a name with a tab",
         "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,duel,A\tB,d1"},
        {"an empty duel id", "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,duel,Alice,"},
        {"a duel id with a blank",
         "7,912,905,5,5,45,2026-12-25T17:20:03,100,75,50,25,3,6,1,duel,Alice,d 1"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        // The whole line after the damaged one shows that reading picks up again at the next line
        // end and loses nothing but the bad line.
        const ScoreLines read = score_lines_of(first_text + c.line + "\r\n" + second_text);
        EXPECT_EQ(read.lines, (std::vector<ScoreLine>{first_round, second_round}));
        EXPECT_EQ(read.skipped_lines, 1);
    }
}

// Damage in the content does not make read_scores fail: the result holds the two good rounds and
// counts the other two lines, the short one and the one of control bytes.
TEST(Scores, a_file_of_damaged_lines_reads_with_the_count_of_those_skipped) {
    testing::TempFolder folder;
    folder.write(data_file::scores, first_text + "7,912,905\r\n\x01\x02\r\n" + second_text);
    Result<ScoreLines> read = read_scores(DataSet{folder.path()});
    ASSERT_TRUE(read) << read.error().describe();
    EXPECT_EQ(read->lines, (std::vector<ScoreLine>{first_round, second_round}));
    EXPECT_EQ(read->skipped_lines, 2);
}

// What was in the file before the round, and what the round's line makes of it.
struct Before {
    const char* what;
    std::optional<std::string> bytes;  // nothing: no file yet
    // The bytes of the whole file after second_round is appended, earlier lines included.
    std::string after;
};

// The append supplies what the last line lacks, CR LF in the third row and LF alone in the fourth,
// so both files end up equal to that of the second row. Without it the two rounds would run
// together as "4,357,357,10,3,127,912,..." and both be lost in one damaged line.
const Before befores[] = {
    {"no file yet", std::nullopt, second_text},
    {"a whole line", first_text, first_text + second_text},
    // Cut short by hand or by another program: the line keeps its last number, and the new one
    // starts on a line of its own.
    {"a last line without its line end", "4,357,357,10,3,12", first_text + second_text},
    {"a last line ending in CR alone", "4,357,357,10,3,12\r", first_text + second_text},
    {"a last line of every field", second_text, second_text + second_text},
};

// With no bytes nothing is written, so the file is absent and not merely empty.
void make(const testing::TempFolder& folder, const Before& before) {
    if (before.bytes) {
        folder.write(data_file::scores, *before.bytes);
    }
}

TEST(Scores, a_line_is_appended_on_a_line_of_its_own_and_the_earlier_lines_read_as_they_were) {
    for (const Before& before : befores) {
        SCOPED_TRACE(before.what);
        testing::TempFolder folder;
        make(folder, before);
        const DataSet data{folder.path()};
        ASSERT_TRUE(append_score(data, second_round));
        EXPECT_EQ(folder.read(data_file::scores), before.after);
        Result<ScoreLines> read = read_scores(data);
        ASSERT_TRUE(read) << read.error().describe();
        EXPECT_EQ(read->skipped_lines, 0);
        EXPECT_EQ(read->lines.back(), second_round);
        // With no file before, the new line is the only one; in the other rows there was exactly
        // one earlier round.
        if (before.bytes) {
            EXPECT_EQ(read->lines.size(), 2u);
        }
    }
}

TEST(Scores,
     a_kill_at_any_step_of_an_append_leaves_the_earlier_lines_and_the_new_one_whole_or_absent) {
    for (const Before& before : befores) {
        SCOPED_TRACE(before.what);
        const std::string bytes_before = before.bytes.value_or("");
        int kills = 0;
        // Runs the same append again and again, killed one step later each time, until a run gets
        // through without being killed. That run ends the loop, so the number of steps need not be
        // known here.
        for (int step = 1;; ++step) {
            // A new folder for each step: what a killed run left behind must not be the start of
            // the next.
            testing::TempFolder folder;
            make(folder, before);
            const bool killed = killed_at_step(
                folder, step, [](DataSet& data) { return append_score(data, second_round).ok(); });
            // An absent file counts as empty, which matches bytes_before when there was no file to
            // begin with.
            const std::string now =
                folder.contains(data_file::scores) ? folder.read(data_file::scores) : "";
            // The step lies past the last one of the append, so the file must now hold the
            // finished bytes.
            if (!killed) {
                EXPECT_EQ(now, before.after);
                break;
            }
            ++kills;
            SCOPED_TRACE("killed at step " + std::to_string(step));
            // Nothing in between is accepted: neither half of the new line, nor the missing line
            // end added without the line after it.
            EXPECT_TRUE(now == bytes_before || now == before.after) << now;
            Result<ScoreLines> read = read_scores(DataSet{folder.path()});
            ASSERT_TRUE(read) << read.error().describe();
            // Holds for the old bytes too, as a last line without its line end still reads as a
            // round.
            EXPECT_EQ(read->skipped_lines, 0) << now;
        }
        // Were the append never killed, the loop would end at step 1 having checked no
        // interruption; this count rules that out.
        EXPECT_GE(kills, 2) << "killed before the write and before the flush";
    }
}

// A round of the day's draw counts when its date has no daily line yet, whatever the other lines
// and whatever the date of its end; a later one is written with no points, and says so.
TEST(Scores, the_days_draw_scores_once_a_date) {
    const auto christmas = std::chrono::year{2026} / 12 / 25;
    const auto missed_day = std::chrono::year{2026} / 12 / 20;
    // A round of 0 points still uses up its date: what decides is that a daily line for the date
    // exists, not what it scored.
    ScoreLine scored_nothing = daily_of(christmas, 0);
    scored_nothing.score = 0;
    const struct {
        const char* what;
        std::vector<ScoreLine> before;
        std::chrono::year_month_day date;
        bool counts;
    } cases[] = {
        {"no line yet", {}, christmas, true},
        {"only rounds of other ways that day", {first_round, second_round}, christmas, true},
        {"the day's draw of another date", {daily_of(missed_day, 0)}, christmas, true},
        {"a day caught up, ended today", {daily_of(christmas, 0)}, missed_day, true},
        {"a round of that date", {first_round, daily_of(christmas, 0)}, christmas, false},
        {"a round of that date that scored nothing", {scored_nothing}, christmas, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder folder;
        const DataSet data{folder.path()};
        std::string text;
        for (const ScoreLine& line : c.before) {
            text += score_line_text(line);
        }
        folder.write(data_file::scores, text);
        // The round to append always ends on 25 December; only the date of its draw varies. In the
        // row of the day caught up, that date is 20 December, so the Christmas line already there
        // does not stop it from counting.
        const ScoreLine line = daily_of(c.date, 0);
        Result<AppendedScore> appended = append_score(data, line);
        ASSERT_TRUE(appended) << appended.error().describe();
        EXPECT_EQ(appended->counts, c.counts);
        ScoreLine written = line;
        // A round that does not count is still appended, with its 5 points turned to 0 and its
        // other fields kept. The returned line has to be the one written, so that a caller can
        // show what was recorded.
        written.score = c.counts ? line.score : 0;
        EXPECT_EQ(appended->line, written);
        EXPECT_EQ(folder.read(data_file::scores), text + score_line_text(written));
    }
}

// Another session's round of the same date ends while this one waits for the folder's lock:
// this one finds its line once it has the lock, and does not count.
TEST(Scores, a_round_of_the_days_draw_ending_while_another_of_its_date_is_written_does_not_count) {
    testing::TempFolder folder;
    const DataSet data{folder.path()};
    const ScoreLine line = daily_of(std::chrono::year{2026} / 12 / 25, 0);
    // The optional around the lock lets the test give it up at a chosen moment, with reset(),
    // while the rest of the scope lives on.
    std::optional<Result<FolderLock>> held =
        FolderLock::take(data.folder(), FolderLock::Mode::changing);
    // Checked before the thread starts. From there to join() no ASSERT may be added: it would
    // return from the test and destroy a thread still joinable, which ends the program.
    ASSERT_TRUE(*held);
    std::optional<Result<AppendedScore>> appended;
    // The thread writes into appended by reference, so this side must not look at it before
    // join().
    std::thread other{[&] { appended = append_score(data, line); }};
    // Time for the other to reach the lock; were it later, it would find the line all the same.
    std::this_thread::sleep_for(std::chrono::milliseconds{200});
    // Plays the other session: its line goes straight into the file while the lock is still held,
    // so append_score can find it only by reading the file after it gets the lock. A look at the
    // scores made before the wait would miss it.
    folder.write(data_file::scores, score_line_text(line));
    // Lets the waiting append go on. It has to come before join(), which would otherwise wait for
    // a thread that waits for this lock.
    held.reset();
    other.join();
    ASSERT_TRUE(appended && *appended) << appended->error().describe();
    EXPECT_FALSE((*appended)->counts);
    const ScoreLines read = score_lines_of(folder.read(data_file::scores));
    // Both rounds are in the file, the first with its 5 points and the second with 0.
    ASSERT_EQ(read.lines.size(), 2u);
    EXPECT_EQ(read.lines[0].score, line.score);
    EXPECT_EQ(read.lines[1].score, 0) << "only the first round of the date scores";
}

TEST(Scores, a_fresh_data_set_leaves_the_scores_alone) {
    testing::TempFolder folder;
    folder.write(data_file::scores, first_text);
    ASSERT_TRUE(DataSet{folder.path()}.initialise());
    EXPECT_EQ(folder.read(data_file::scores), first_text);
}

}  // namespace
}  // namespace numerix
