#pragma once
// The ways a file of the data set changes, each leaving the file whole whatever moment a crash
// or a full disk strikes.
//
// Rewrite: the copy-through rewrite by which entries leave a file. The kept units go into the
// temporary ("chi2.dat" for "chi.dat"), made fresh even if a stale one was left (a stale file or
// a symbolic link under its name is removed, never followed: OutputFile::create); the temporary
// is flushed to disk before it is renamed over the file, and the folder flushed after it. The
// bytes that result are those of copying the kept units back into a new file, no temporary
// remains, and the file is never missing: a crash at any moment leaves the old file or the new
// one whole.
//
// replace_whole: the same for a file written whole, through "NAME.new".
// append_whole_to: an addition at the end, cut back off if it cannot be written whole.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace numerix {

class Rewrite {
  public:
    static Result<Rewrite> begin(std::filesystem::path file, std::filesystem::path temporary);

    Rewrite(Rewrite&& other) noexcept;
    Rewrite& operator=(Rewrite&&) = delete;
    ~Rewrite();

    // Adds one kept unit, in the exact bytes it is to have in the file.
    Status keep(std::string_view unit);
    // Puts the kept units in place of the file: ready(), then put_in_place().
    Status finish();

    // The two halves of finish(), for replacing several files all or nothing: every temporary
    // made ready (written and flushed to disk) before the first is put in place.
    Status ready();
    Status put_in_place();

  private:
    Rewrite(std::filesystem::path file, std::filesystem::path temporary, OutputFile output);
    Status write_pending();

    std::filesystem::path file_;
    std::filesystem::path temporary_;
    OutputFile output_;
    std::string pending_;
    bool finished_ = false;
};

// The temporary through which replace_whole writes `file`: its name with ".new" added.
std::filesystem::path replacement_of(const std::filesystem::path& file);

// Replaces `file` by `text` through its replacement temporary.
Status replace_whole(const std::filesystem::path& file, std::string_view text);

// Adds `text` at the end of `file` (created when missing), on a line of its own, and flushes it
// to disk before it reports success; an append that fails part way leaves the file as it was.
Status append_whole_to(const std::filesystem::path& file, std::string_view text);

}  // namespace numerix
