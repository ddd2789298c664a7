#pragma once
// File work returns a Result that the caller must look at. A failure carries what a person needs
// to read: which file, which operation, and why.

#include <string>
#include <utility>
#include <variant>

namespace numerix {

struct FileError {
    std::string file;       // "chi.dat"
    std::string operation;  // "lecture", "ouverture" ... or plain English: see describe()
    std::string reason;     // the system's reason, or what is wrong with the contents

    // One line in plain words: `chi.dat: cannot read: the file ends inside a record`.
    std::string describe() const { return file + ": " + operation + ": " + reason; }
};

template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(FileError error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    T& operator*() { return value(); }
    T* operator->() { return &value(); }
    const FileError& error() const { return std::get<FileError>(state_); }

  private:
    std::variant<T, FileError> state_;
};

struct Done {};
using Status = Result<Done>;

inline Status success() {
    return Done{};
}

// Returns the error of a failed Result (of any type) from the enclosing function.
#define NUMERIX_TRY(expression)                                    \
    do {                                                           \
        if (auto numerix_result = (expression); !numerix_result) { \
            return numerix_result.error();                         \
        }                                                          \
    } while (false)

// Declares `declaration` with the value of a Result, or returns its error from the enclosing
// function, so that an operation reads as its steps:
//
//     NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_change(folder));
//     NUMERIX_TRY_ASSIGN(std::vector<Record> records, read_all_records(folder));
//
// A declaration rather than an expression (standard C++ has no statement expressions), so the
// value keeps a name and lives to the end of the block, as a lock must. One statement of a block,
// never the lone body of an if or a loop.
#define NUMERIX_TRY_ASSIGN(declaration, ...) \
    NUMERIX_TRY_ASSIGN_IN(NUMERIX_TRY_JOIN(numerix_result_, __LINE__), declaration, __VA_ARGS__)

#define NUMERIX_TRY_ASSIGN_IN(result, declaration, ...) \
    auto result = (__VA_ARGS__);                        \
    if (!result) {                                      \
        return result.error();                          \
    }                                                   \
    declaration = std::move(result.value())
#define NUMERIX_TRY_JOIN(a, b) NUMERIX_TRY_JOIN_TOKENS(a, b)
#define NUMERIX_TRY_JOIN_TOKENS(a, b) a##b

}  // namespace numerix
