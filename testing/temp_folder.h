#pragma once
// A fresh, empty folder for one test, removed with everything in it when the TempFolder goes.
// Each one has its own unique name, so tests may run in parallel.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace numerix::testing {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes `bytes` as the whole file `name` (created or replaced), exactly as given.
    void write(const std::string& name, std::string_view bytes) const;
    // The bytes of the file `name`; throws std::runtime_error when it cannot be read.
    std::string read(const std::string& name) const;
    bool contains(const std::string& name) const;
    // The names of the entries in the folder, sorted.
    std::vector<std::string> file_names() const;

  private:
    std::filesystem::path path_;
};

}  // namespace numerix::testing
