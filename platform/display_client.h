#pragma once
// The Device of a real program: numerix-display over its socket, the page mapped from the
// display's shared memory. Connecting starts the display when none answers.

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "device.h"
#include "protocol.h"

namespace numerix {

class DisplayClient : public Device {
  public:
    // Connects as the program `program_name`, starting numerix-display (next to the running
    // executable, then on PATH) when nothing answers at the socket. Sets NUMERIX_DISPLAY to the
    // socket so children find the same display. Empty, with the reason in words a person can act
    // on, when there is no display to be had.
    static std::unique_ptr<DisplayClient> connect(std::string_view program_name,
                                                  std::string& reason);

    ~DisplayClient() override;
    DisplayClient(const DisplayClient&) = delete;
    DisplayClient& operator=(const DisplayClient&) = delete;

    PageMemory& page() override { return page_.page(); }
    void hide_pointer() override;
    void show_pointer() override;
    // Ends the program (ProgramEnd) when the display has gone: its window was closed.
    MouseState mouse_status() override;
    std::optional<KeyPress> poll_key() override;
    void start_tone(int frequency_hz, double duration_ticks) override;
    Clock::time_point now() override { return Clock::now(); }
    void wait_until(Clock::time_point deadline) override;
    std::string display_socket() const override { return socket_path_.string(); }

  private:
    DisplayClient(int fd, SharedPage page, std::filesystem::path socket_path);

    void send(const Message& message);
    // Takes in what the display sent, waiting up to `timeout` for the first message (forever
    // when empty); returns the answer among it, if any. Keys are kept for poll_key.
    std::optional<Message> take_in(std::optional<Clock::duration> timeout);

    int fd_ = -1;
    SharedPage page_;
    std::filesystem::path socket_path_;
    std::deque<KeyPress> keys_;
    bool display_gone_ = false;
};

}  // namespace numerix
