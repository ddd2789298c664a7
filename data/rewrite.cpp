/*
 * Gathers a file's new content in memory, writes it to a temporary in blocks and renames that over
 * the file. The calls run begin, keep for each unit, then finish, or ready and put_in_place where
 * several files change together. Until the rename succeeds the Rewrite owns the temporary, and its
 * destructor removes it.
 */
#include "rewrite.h"

#include <system_error>
#include <utility>

namespace numerix {

namespace {

// Units are gathered and written in blocks: a rewrite of a full "chi.dat" is a few dozen writes.
constexpr std::size_t block_size = 8192;

}  // namespace

Result<Rewrite> Rewrite::begin(std::filesystem::path file, std::filesystem::path temporary) {
    NUMERIX_TRY_ASSIGN(OutputFile output, OutputFile::create(temporary));
    return Rewrite(std::move(file), std::move(temporary), std::move(output));
}

Rewrite::Rewrite(std::filesystem::path file, std::filesystem::path temporary, OutputFile output)
    : file_(std::move(file)), temporary_(std::move(temporary)), output_(std::move(output)) {}

Rewrite::Rewrite(Rewrite&& other) noexcept
    : file_(std::move(other.file_)),
      temporary_(std::move(other.temporary_)),
      output_(std::move(other.output_)),
      pending_(std::move(other.pending_)),
      finished_(std::exchange(other.finished_, true)) {}

Rewrite::~Rewrite() {
    // A rewrite given up on leaves the file as it was and no temporary behind.
    if (!finished_) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

Status Rewrite::keep(std::string_view unit) {
    pending_ += unit;
    // A unit is not split: 8000 bytes waiting and 500 more go out as one write of 8500.
    if (pending_.size() >= block_size) {
        return write_pending();
    }
    return success();
}

Status Rewrite::write_pending() {
    Status written = output_.write(pending_);
    // The bytes are dropped even when the write failed, so a Rewrite whose keep failed must be
    // given up, not finished.
    pending_.clear();
    return written;
}

Status Rewrite::finish() {
    NUMERIX_TRY(ready());
    return put_in_place();
}

Status Rewrite::ready() {
    NUMERIX_TRY(write_pending());
    NUMERIX_TRY(output_.flush_to_disk());
    return output_.close();
}

Status Rewrite::put_in_place() {
    NUMERIX_TRY(rename_file(temporary_, file_));
    // Set only after the rename, so a failed one still has its temporary removed. If the folder
    // flush then fails, the error is returned although the new file is in place.
    finished_ = true;
    // A bare file name has an empty parent path, which stands for the current folder.
    return flush_folder_to_disk(file_.parent_path().empty() ? "." : file_.parent_path());
}

std::filesystem::path replacement_of(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    return temporary += ".new";
}

Status replace_whole(const std::filesystem::path& file, std::string_view text) {
    NUMERIX_TRY_ASSIGN(Rewrite rewrite, Rewrite::begin(file, replacement_of(file)));
    NUMERIX_TRY(rewrite.keep(text));
    return rewrite.finish();
}

Status append_whole_to(const std::filesystem::path& file, std::string_view text) {
    NUMERIX_TRY_ASSIGN(OutputFile output, OutputFile::append(file));
    NUMERIX_TRY(output.append_whole(text));
    return output.close();
}

}  // namespace numerix
