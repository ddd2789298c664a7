#pragma once
// The copy-through rewrite by which entries leave a file of the data set. The kept units go into
// the temporary ("chi2.dat" for "chi.dat"), which starts empty even if a stale one was left; the
// temporary is flushed to disk and renamed over the file, and the folder flushed after it. The
// bytes that result are those of copying the kept units back into a new file, no temporary
// remains, and the file is never missing: a crash at any moment leaves the old file or the new
// one whole.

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
    // Puts the kept units in place of the file.
    Status finish();

  private:
    Rewrite(std::filesystem::path file, std::filesystem::path temporary, OutputFile output);
    Status write_pending();

    std::filesystem::path file_;
    std::filesystem::path temporary_;
    OutputFile output_;
    std::string pending_;
    bool finished_ = false;
};

}  // namespace numerix
