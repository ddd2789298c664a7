#pragma once
// A program's commands, queued by its trap handlers and its buttons and carried out by its loop,
// oldest first, so that nothing is drawn in the middle of another drawing. A program names its
// own commands (an enum, or a small struct when a command carries a place or a key's character).

#include <deque>
#include <optional>

namespace numerix {

template <typename Command>
class CommandQueue {
  public:
    void push(Command command) { commands_.push_back(command); }
    // The oldest command not yet taken.
    std::optional<Command> take() {
        if (commands_.empty()) {
            return std::nullopt;
        }
        Command command = commands_.front();
        commands_.pop_front();
        return command;
    }
    bool empty() const { return commands_.empty(); }
    void clear() { commands_.clear(); }

  private:
    std::deque<Command> commands_;
};

}  // namespace numerix
