#pragma once
// The Device of a real program: numerix-display over its socket, the page mapped from the
// display's shared memory. Connecting starts the display when none answers.

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "device/device.h"
#include "protocol.h"
#include "socket.h"

namespace numerix {

// Thrown from the Device's calls once the display has gone: closed as it should be (its window
// closed, numerix-ctl quit), when it said goodbye; else it died.
struct DisplayGone {
    bool said_goodbye = false;
};

// Starts numerix-display for `socket` and waits until it answers: the connected socket, or -1
// with the reason. Starting programs is the platform's work; it hands this in.
using DisplayStarter = std::function<int(const std::filesystem::path& socket, std::string& reason)>;

class DisplayClient : public Device {
  public:
    // Connects as the program `program_name`, starting the display with `start_display` when
    // nothing answers at the socket. Sets NUMERIX_DISPLAY to the socket so children find the
    // same display. Empty, with the reason in words a person can act on, when there is no
    // display to be had or it speaks another protocol.
    static std::unique_ptr<DisplayClient> connect(std::string_view program_name,
                                                  const DisplayStarter& start_display,
                                                  std::string& reason);

    ~DisplayClient() override;
    DisplayClient(const DisplayClient&) = delete;
    DisplayClient& operator=(const DisplayClient&) = delete;

    PageMemory& page() override { return page_.page(); }
    void hide_pointer() override;
    void show_pointer() override;
    // The oldest button change not yet reported, else the pointer as it is now. With nothing
    // new it waits on the socket for news: until the time given to wake_by, else 2 ms, and once
    // calls have found nothing new for a second, until news comes. Throws DisplayGone when the
    // display has gone.
    MouseState mouse_status() override;
    void wake_by(Clock::time_point deadline) override { wake_by_ = deadline; }
    // Never waits. Looks at the socket at most once a millisecond, as every drawing call asks.
    std::optional<KeyPress> poll_key() override;
    void start_tone(int frequency_hz, double duration_ticks) override;
    Clock::time_point now() override { return Clock::now(); }
    void wait_until(Clock::time_point deadline) override;
    std::string display_socket() const override { return socket_path_.string(); }

  private:
    DisplayClient(int fd, SharedPage page, std::filesystem::path socket_path, MouseState pointer);

    void send(const ProgramToDisplay::Message& message);
    // Says `drawn` when the page has changed since the program last said so.
    void tell_drawn();
    // Takes in the news the display sent (keys, button changes, moves), waiting up to `timeout`
    // (without one, as long as it takes) for the first of it. True when there was some.
    bool take_in(std::optional<Clock::duration> timeout);
    std::optional<MouseState> next_news();
    void report_quiet(Clock::time_point now, std::uint32_t generation);

    int fd_ = -1;
    SharedPage page_;
    std::filesystem::path socket_path_;
    bool display_gone_ = false;
    bool said_goodbye_ = false;

    std::deque<KeyPress> keys_;
    bool key_handed_over_ = false;  // by poll_key, since the last mouse status
    Clock::time_point last_take_in_{};
    MouseState pointer_;                       // as it is now
    std::deque<MouseState> button_changes_;    // not yet reported
    std::optional<MouseState> last_reported_;  // by mouse_status
    std::uint32_t news_taken_ = 0;

    // The spell of mouse status calls with nothing new, for the display's wait-idle: it asks,
    // and mouse status answers when it has found nothing new.
    std::optional<Clock::time_point> quiet_since_;
    Clock::time_point last_return_{};
    std::uint32_t generation_at_return_ = 0;
    std::optional<std::uint32_t> quiet_query_;  // the display's question, not yet answered
    std::optional<Clock::time_point> wake_by_;  // the program's next timed work
    // The last mouse status returned because the program's timed work fell due, with nothing
    // new: what it does before the next one (its clock redrawn) is that work, not a reply.
    bool woke_for_timed_work_ = false;

    std::uint32_t generation_told_;  // the page's generation when `drawn` was last said
};

}  // namespace numerix
