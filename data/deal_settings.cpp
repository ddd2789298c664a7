/*
 * Turns the deal screen's settings and a dealt draw into text and back. Settings pass through a
 * file in the data folder: reading takes the folder's lock, then hands the numbers to the checking
 * reader, while writing builds the line and replaces the file under the lock. The text of a dealt
 * draw touches no file and takes no lock.
 */
#include "deal_settings.h"

#include <algorithm>
#include <vector>

#include "lock.h"
#include "platform/whole_number.h"
#include "rewrite.h"
#include "scores.h"

namespace numerix {

namespace {

// How "au hasard" is written: one past the most large values.
constexpr int as_they_fall = most_large_values + 1;

// Names the line of the reader's last number, so it must be called before another number is read.
FileError out_of_range(const NumberReader& reader, const std::string& what, int number) {
    return {reader.file_name(), "cannot read",
            what + " is " + std::to_string(number) + " on line " +
                std::to_string(reader.line_of_last_number())};
}

}  // namespace

std::string deal_settings_text(const DealSettings& settings) {
    // Nothing is checked here: 50 seconds would be written as given, and then refused by
    // deal_settings_of.
    LineWriter line;
    line.compact(settings.large.value_or(as_they_fall)).comma().compact(settings.seconds);
    line.comma().compact(settings.solvable ? 1 : 0).end_line();
    return line.text();
}

Result<DealSettings> deal_settings_of(NumberReader& reader) {
    // Each number in turn, refused outside what `allowed` takes.
    const auto read = [&reader](const char* what, auto allowed) -> Result<int> {
        Result<int> number = reader.read_number();
        // A failed read skips the range test and is returned below with its own error.
        if (number && !allowed(*number)) {
            return out_of_range(reader, what, *number);
        }
        return number;
    };
    Result<int> large = read("the number of large values (0 to 5)",
                             [](int n) { return n >= 0 && n <= as_they_fall; });
    if (!large) {
        return large.error();
    }
    Result<int> seconds = read("the seconds of a round (30, 45, 60 or 90)", [](int n) {
        return std::find(deal_round_seconds.begin(), deal_round_seconds.end(), n) !=
               deal_round_seconds.end();
    });
    if (!seconds) {
        return seconds.error();
    }
    Result<int> solvable =
        read("the solvable flag (0 or 1)", [](int n) { return n == 0 || n == 1; });
    if (!solvable) {
        return solvable.error();
    }
    // 5 turns back into no value, so "5,60,1" gives no large count, 60 seconds and solvable.
    return DealSettings{*large == as_they_fall ? std::nullopt : std::optional<int>{*large},
                        *seconds, *solvable == 1};
}

Result<std::optional<DealSettings>> read_deal_settings(const DataSet& data) {
    // The reading mode lets the settings be read even from a folder where this program may not
    // make a lock file. The lock lasts until the function returns.
    Result<FolderLock> lock = FolderLock::take(data.folder(), FolderLock::Mode::reading);
    if (!lock) {
        return lock.error();
    }
    const auto file = data.folder() / data_file::deal_settings;
    std::error_code ignored;
    // With an error_code the test does not throw: a check that fails gives false and is answered
    // like an absent file, a success holding no settings.
    if (!std::filesystem::exists(file, ignored)) {
        return std::optional<DealSettings>{};
    }
    Result<NumberReader> reader = NumberReader::open(file);
    if (!reader) {
        return reader.error();
    }
    Result<DealSettings> settings = deal_settings_of(*reader);
    if (!settings) {
        return settings.error();
    }
    return std::optional<DealSettings>{*settings};
}

Status write_deal_settings(const DataSet& data, const DealSettings& settings) {
    // The changing mode, unlike the reading one, gives an error when the lock file cannot be made.
    Result<FolderLock> lock = FolderLock::take(data.folder(), FolderLock::Mode::changing);
    if (!lock) {
        return lock.error();
    }
    return replace_whole(data.folder() / data_file::deal_settings, deal_settings_text(settings));
}

std::string dealt_text(const Dealt& dealt) {
    // The last line needs its "\n" too, since dealt_from_text refuses a line without one.
    std::string text = choice_text(dealt.choice) + "\n" + std::to_string(dealt.seconds) + "\n";
    if (dealt.daily) {
        text += date_text(*dealt.daily) + "\n";
    }
    return text;
}

std::optional<Dealt> dealt_from_text(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // A text cut short is refused here: "45" without its "\n" gives nothing. An empty text
        // skips the loop and fails the count of lines below.
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (lines.size() != 2 && lines.size() != 3) {
        return std::nullopt;
    }
    const std::optional<Choice> choice = choice_from_text(lines[0]);
    const std::optional<int> seconds = whole_number<int>(lines[1]);
    // A choice can be read without a draw, but a dealt one must carry it.
    if (!choice || !choice->puzzle || !seconds) {
        return std::nullopt;
    }
    Dealt dealt{*choice, *seconds};
    // The assignment stores the date and tests it at once: a third line that is no date refuses
    // the whole text.
    if (lines.size() == 3 && !(dealt.daily = date_of(lines[2]))) {
        return std::nullopt;
    }
    return dealt;
}

}  // namespace numerix
