#pragma once
// The display of a session played in web browsers (`numerix --web [ADDR:]PORT`):
// `numerix-display --headless --web [ADDR:]PORT`, started before the session's first program
// and ended with the session. It stays in the launcher's process group, so that a Ctrl+C on
// the terminal ends it with the session.

#include <sys/types.h>

#include <memory>
#include <string>

namespace numerix {

class WebDisplay {
  public:
    // Started and listening, its address with its access key printed on standard output;
    // empty once the reason has been told on standard error.
    static std::unique_ptr<WebDisplay> start(const std::string& address);
    ~WebDisplay();
    WebDisplay(const WebDisplay&) = delete;
    WebDisplay& operator=(const WebDisplay&) = delete;

  private:
    WebDisplay(pid_t pid, int output) : pid_(pid), output_(output) {}
    std::string first_line() const;

    pid_t pid_;
    int output_;  // the display's standard output, kept open while it runs
};

}  // namespace numerix
