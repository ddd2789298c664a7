#pragma once
// The data set: the files of one data folder and every operation the programs make on them.
// Each operation holds the folder's lock from its first read to its last write, and returns a
// Result the caller must look at. Files change only in the three ways of rewrite.h (entries
// leave by the copy-through rewrite, whole files are replaced through a temporary, Records and
// freed numbers are appended whole), so a crash or a full disk leaves every file whole, old or
// new. Numbers are checked on reading: a record number outside 1 to 999 (0 for the placeholder
// only), or a free number that is neither 1 to 999 nor the end marker, is a damaged file.
//
// Where two files change, the order keeps them consistent at every step: a number may be left
// neither carried by a Record nor listed as free (harmless: it is given out again once the
// numbers above it are gone, as after a purge), but never both.

#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "choice.h"
#include "platform/result.h"
#include "record.h"

namespace numerix {

namespace data_file {
constexpr const char* records = "chi.dat";
constexpr const char* records_temporary = "chi2.dat";
constexpr const char* free_numbers = "fisup.dat";
constexpr const char* free_numbers_temporary = "fisup2.dat";
constexpr const char* open_record = "ouv.dat";
constexpr const char* hand_over = "ch.dat";
constexpr const char* old_hand_over = "oldch.dat";
constexpr const char* solution = "sol.dat";
constexpr const char* solution_count = "sol2.dat";
// What an operation killed part way may leave behind: the rewrites' temporaries, and the
// replacements ("NAME.new") through which the files written whole are replaced. The next
// program that takes the folder's lock removes them.
constexpr const char* leftovers[] = {
    records_temporary, free_numbers_temporary, "chi.dat.new", "fisup.dat.new", "ouv.dat.new",
    "ch.dat.new",      "oldch.dat.new",        "sol.dat.new", "sol2.dat.new",  "donne.dat.new",
};
}  // namespace data_file

// How a record is handed over, written in "ch.dat" as its number. A mode read from a file may
// be any number: the programs that read it check it.
enum class HandOverMode : int {
    first_showing = 1,
    shown_again = 2,  // the same record asked for again, right after its first showing
};

// What "ch.dat" hands to the companion programs.
struct HandOver {
    Record record;  // its number is not handed over and reads as 0
    HandOverMode mode = HandOverMode::first_showing;
};

// What "ouv.dat" holds.
struct OpenRecord {
    int flag = 0;
    int number = 0;
};

// The readers of the files' texts, each over a whole file as the operations below read it, and
// checking it as they do. "chi.dat" is read by read_records (record.h), "scores.dat" by
// score_lines_of (scores.h).
//
// "fisup.dat": every number, each a record number (1 to 999) or the end marker, which must be
// there: a list without it would be emptied by the next save. It holds at least one number.
Result<std::vector<int>> free_numbers_of(NumberReader& reader);
// "ouv.dat": its first two numbers.
Result<OpenRecord> open_record_of(NumberReader& reader);
// "ch.dat": its first 31 numbers.
Result<HandOver> hand_over_of(NumberReader& reader);

class DataSet {
  public:
    explicit DataSet(std::filesystem::path folder = ".");

    const std::filesystem::path& folder() const { return folder_; }

    // initdata: the six files of a fresh data set, all or nothing ("ch.dat" and "scores.dat"
    // are left alone).
    Status initialise();
    // purge: drops every Record carrying the number of the choice, except the placeholder,
    // which every reader needs; "fisup.dat" is untouched, and "ouv.dat" then names nothing. The
    // choice is `handed` when a session hands one over, else the one "ouv.dat" names. Nothing
    // changes when "ouv.dat" names no choice or when the Record no longer holds the draw handed
    // over: the Unchosen says why. A number that no Record carries changes nothing either.
    Result<std::optional<Unchosen>> purge_open_record(
        const std::optional<Choice>& handed = std::nullopt);

    // The counting pass: the highest record number in "chi.dat" (0 with the placeholder only).
    Result<int> highest_number();
    // Every Record of "chi.dat", in file order.
    Result<std::vector<Record>> records();

    // entry's save: reuses the smallest listed free number that no Record carries (removing
    // every copy of it from "fisup.dat"), else takes one more than the highest record number;
    // appends `record` under it in layout B. Returns the number given, or nullopt when none is
    // left (highest 999 and nothing free): then no file changes.
    Result<std::optional<int>> save_new(Record record);

    // lire's delete: drops every Record carrying `number` and lists the number in "fisup.dat".
    // A choice of that number is forgotten first.
    Status remove(int number);
    // Whether "fisup.dat" lists `number`.
    Result<bool> is_free(int number);
    // The Record carrying `number`, if any.
    Result<std::optional<Record>> find(int number);
    // lire's renumbering: "fisup.dat" reset to the end marker, then the Records numbered 0, 1,
    // 2 ... in file order, dropping those whose digit 1 is 0 after the first kept one. The choice
    // is forgotten first unless its Record keeps its number.
    Status renumber();

    // The hand-over files.
    Status write_hand_over(const HandOver& hand_over);
    Result<HandOver> read_hand_over();
    Status write_open_record(OpenRecord open);
    Result<OpenRecord> read_open_record();
    // lire's "Jouer": names `number` in "ouv.dat" and returns the choice, with the draw its
    // Record holds as it is named.
    Result<Choice> choose(int number);
    // What jeu plays: the Record of the choice (`handed`, else the one "ouv.dat" names), or why
    // there is none: "ouv.dat" names nothing, no Record carries the number, or the Record no
    // longer holds the draw handed over.
    Result<std::variant<Record, Unchosen>> chosen_record(const std::optional<Choice>& handed);
    // calcul.exe's answer: "sol.dat" and "sol2.dat" replaced by the texts given.
    Status write_solutions(std::string_view steps, std::string_view count);

  private:
    std::filesystem::path folder_;
};

}  // namespace numerix
