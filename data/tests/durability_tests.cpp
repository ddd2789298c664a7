// What a power cut would lose, which a kill never shows: every change is on the disk, in its
// order, before the operation reports it done. A temporary is flushed before it is renamed into
// place and the folder after the rename; a file appended to is flushed; a file an append made
// has its folder flushed too. The file layer's step seam logs every step of each operation.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/deal_settings.h"
#include "data/scores.h"
#include "data_fixture.h"

namespace numerix {
namespace {

using fixture::numbered;
namespace fs = std::filesystem;

// One call of the file layer's hook. `to` is filled for a rename and is otherwise empty, which
// step_text relies on.
struct LoggedStep {
    FileStep step;
    fs::path path;
    fs::path to;
};

// The hook receives only the step and its paths, so the log has to live outside it; steps_of
// empties it before each operation.
std::vector<LoggedStep> logged_steps;

// Paths are normalised because the checks below compare them as text: "a/./b" and "a/b" would
// otherwise count as different files.
void log_step(FileStep step, const fs::path& path, const fs::path& to) {
    logged_steps.push_back({step, path.lexically_normal(), to.lexically_normal()});
}

// The steps of `operation`, as the file layer takes them.
std::vector<LoggedStep> steps_of(const std::function<bool()>& operation) {
    logged_steps.clear();
    set_file_step_hook(log_step);
    const bool done = operation();
    // The hook comes off before anything else touches files, so that the log holds the operation's
    // steps alone.
    set_file_step_hook(nullptr);
    EXPECT_TRUE(done);
    // The log is a global, so without the move it would be copied. What the move leaves in it does
    // not matter, because the next call clears it first.
    return std::move(logged_steps);
}

std::string step_text(const LoggedStep& logged) {
    // Indexed by the value of FileStep, so the names must stay in the order of that enum.
    static const char* const names[] = {"create", "write",  "flush",
                                        "rename", "remove", "flush folder"};
    std::string text = names[static_cast<int>(logged.step)];
    text.append(" ").append(logged.path.filename().string());
    if (!logged.to.empty()) {
        text.append(" to ").append(logged.to.filename().string());
    }
    return text;
}

// Whether a step of `kind` on `path` comes in the steps from `first` up to, not including, `end`.
bool comes_between(const std::vector<LoggedStep>& steps, std::size_t first, std::size_t end,
                   FileStep kind, const fs::path& path) {
    return std::any_of(
        steps.begin() + static_cast<std::ptrdiff_t>(first),
        steps.begin() + static_cast<std::ptrdiff_t>(end),
        [&](const LoggedStep& step) { return step.step == kind && step.path == path; });
}

// Where the last write to `path` before `end` is, or where the file was made when it was
// never written (a temporary left empty); 0 when neither.
std::size_t last_write(const std::vector<LoggedStep>& steps, std::size_t end,
                       const fs::path& path) {
    // The index is tested before it is lowered, so the search runs from end - 1 down to 0 without
    // wrapping the unsigned value: with `end` 3 it looks at 2, 1 and 0.
    for (std::size_t i = end; i-- > 0;) {
        if ((steps[i].step == FileStep::write || steps[i].step == FileStep::create) &&
            steps[i].path == path) {
            return i;
        }
    }
    return 0;
}

// What the steps leave unflushed; `made` are the files of the folder that the operation made.
std::vector<std::string> unflushed(const std::vector<LoggedStep>& steps, const fs::path& folder,
                                   const std::set<std::string>& made) {
    // Works in two passes: the first checks each rename and remembers its source, the second
    // checks files written in place. For create, write, flush, rename, flush folder, the rename is
    // step 3 and the last write step 1; the flush at 2 lies between them and the folder's flush at
    // 4 comes after, so no fault is noted.
    std::vector<std::string> faults;
    std::set<fs::path> renamed;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const LoggedStep& step = steps[i];
        if (step.step != FileStep::rename) {
            continue;
        }
        renamed.insert(step.path);
        // A flush before the last write does not count, as it would miss the bytes written after
        // it.
        if (!comes_between(steps, last_write(steps, i, step.path), i, FileStep::flush, step.path)) {
            faults.push_back(step_text(step) + " before the temporary was flushed");
        }
        if (!comes_between(steps, i, steps.size(), FileStep::flush_folder, step.to.parent_path())) {
            faults.push_back(step_text(step) + " and the folder never flushed after");
        }
    }
    std::set<fs::path> written;
    for (const LoggedStep& step : steps) {
        // Temporaries that were renamed are left out here, since the first pass has already judged
        // them under their old name.
        if (step.step == FileStep::write && !renamed.contains(step.path)) {
            written.insert(step.path);
        }
    }
    for (const fs::path& file : written) {
        const std::size_t last = last_write(steps, steps.size(), file);
        if (!comes_between(steps, last, steps.size(), FileStep::flush, file)) {
            faults.push_back(file.filename().string() + " appended to and never flushed");
        }
        // Only a file that is new needs the folder flushed as well: flushing the file saves its
        // bytes, but not its entry in the folder.
        if (made.contains(file.filename().string()) &&
            !comes_between(steps, last, steps.size(), FileStep::flush_folder, folder)) {
            faults.push_back(file.filename().string() + " made and the folder never flushed");
        }
    }
    return faults;
}

std::string log_text(const std::vector<LoggedStep>& steps) {
    std::ostringstream text;
    for (const LoggedStep& step : steps) {
        text << "  " << step_text(step) << '\n';
    }
    return text.str();
}

TEST(Durability, every_change_is_flushed_to_disk_in_its_order_before_it_is_reported_done) {
    // 41 is listed as free and no Record carries it, so a save reuses it. Without that line a save
    // also gets 41, as the number after 40, but leaves the list alone, so the two cases take
    // different steps.
    const auto data_set = [](const testing::TempFolder& folder) {
        std::vector<testing::FiledRecord> records;
        for (int number = 1; number <= 40; ++number) {
            records.push_back({numbered(number), Layout::b});
        }
        folder.write("chi.dat", testing::records_text(records));
        folder.write("fisup.dat", "1000\r\n 41 \r\n");
        folder.write("ouv.dat", "1,30\r\n");
    };
    const auto without_free_numbers = [&](const testing::TempFolder& folder) {
        data_set(folder);
        folder.write("fisup.dat", "1000\r\n");
    };
    // With "scores.dat" already there, an append makes no new file; the case of the first score
    // covers the one that does.
    const auto with_scores = [&](const testing::TempFolder& folder) {
        data_set(folder);
        folder.write("scores.dat", "4,357,357,10,3,12\r\n");
    };
    const auto empty_folder = [](const testing::TempFolder&) {};
    struct Case {
        const char* what;
        std::function<void(const testing::TempFolder&)> make;
        std::function<bool(DataSet&)> operation;
    };
    const Case cases[] = {
        {"a delete", data_set, [](DataSet& data) { return data.remove(30).ok(); }},
        {"purge", data_set, [](DataSet& data) { return data.purge_open_record().ok(); }},
        {"renumbering", data_set, [](DataSet& data) { return data.renumber().ok(); }},
        {"a save reusing a number", data_set,
         [](DataSet& data) { return data.save_new(numbered(0)).ok(); }},
        {"a save after the highest", without_free_numbers,
         [](DataSet& data) { return data.save_new(numbered(0)).ok(); }},
        {"initdata over a data set", data_set,
         [](DataSet& data) { return data.initialise().ok(); }},
        {"initdata in an empty folder", empty_folder,
         [](DataSet& data) { return data.initialise().ok(); }},
        {"Jouer", data_set,
         [](DataSet& data) {
             return data.write_open_record({1, 7}).ok();
         }},
        {"a show", data_set,
         [](DataSet& data) { return data.write_hand_over({numbered(7)}).ok(); }},
        {"a solution", data_set,
         [](DataSet& data) { return data.write_solutions("1,+,2,3\r\n", "4\r\n").ok(); }},
        {"the first score", data_set,
         [](DataSet& data) {
             return append_score(data, {7, 912, 905, 5, 5, 45}).ok();
         }},
        {"the deal screen's choices", data_set,
         [](DataSet& data) {
             return write_deal_settings(data, {std::nullopt, 90, true}).ok();
         }},
        {"a score after others", with_scores,
         [](DataSet& data) {
             return append_score(data, {7, 912, 905, 5, 5, 45}).ok();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder folder;
        c.make(folder);
        // Taken before the operation, so that comparing the names afterwards tells which files it
        // made.
        const std::vector<std::string> before = folder.file_names();
        DataSet data(folder.path());
        // The folder is filled and the DataSet built before the hook is set, so neither adds steps
        // to the log.
        const std::vector<LoggedStep> steps = steps_of([&] { return c.operation(data); });
        std::set<std::string> made;
        for (const std::string& name : folder.file_names()) {
            if (std::find(before.begin(), before.end(), name) == before.end()) {
                made.insert(name);
            }
        }
        // An empty log would have no faults to show, and the check below would pass without having
        // checked anything.
        ASSERT_FALSE(steps.empty());
        // The folder is normalised like the logged paths, or its flushes would not be recognised.
        // Comparing with an empty list, rather than asking whether it is empty, makes a failure
        // print each fault.
        EXPECT_EQ(unflushed(steps, folder.path().lexically_normal(), made),
                  std::vector<std::string>{})
            << "the steps:\n"
            << log_text(steps);
    }
}

}  // namespace
}  // namespace numerix
