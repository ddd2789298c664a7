#pragma once
// The heart of numerix-display, without any window: the shared page, the connected clients,
// the pointer and its counter, the tone log, the news for the foreground program and the
// answers to numerix-ctl. The window (or nothing, when headless) feeds it the
// person's input and presents what it holds.

#include <signal.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/device.h"
#include "ipc/protocol.h"
#include "ipc/socket.h"
#include "keyboard.h"

namespace numerix {

// Where the person's input comes from: the window, one numerix-ctl connection, one browser.
// Each holds its own buttons down; a button is down while any of them holds it.
struct InputSource {
    enum class Kind : std::uint8_t { window, control, browser };
    Kind kind = Kind::window;
    std::uint64_t number = 0;  // which connection or browser
    auto operator<=>(const InputSource&) const = default;
};

class DisplayServer {
  public:
    // Listens at `socket`, in a folder of the user's alone. A stale socket of the user's, left by
    // a display that died, is replaced; a live display there, or anything else at that name, is
    // refused. Empty with the reason on failure.
    static std::unique_ptr<DisplayServer> open(const std::filesystem::path& socket,
                                               std::string& reason);
    ~DisplayServer();
    DisplayServer(const DisplayServer&) = delete;
    DisplayServer& operator=(const DisplayServer&) = delete;

    // Waits for traffic until `wake_by` at the latest (without it, until something happens or a
    // wait-idle falls due), then handles everything that arrived. Returns early as well when one
    // of `also_wake_on` (the views' descriptors) becomes readable, or a signal comes; while it
    // waits the signal mask is `signals_while_waiting` when given.
    void run_once(std::optional<Clock::time_point> wake_by, std::span<const int> also_wake_on = {},
                  const sigset_t* signals_while_waiting = nullptr);

    // Input from the person (a view: the window, a browser) or from numerix-ctl. A button
    // change comes from a source, which holds what it pressed until it releases it or goes.
    void move_pointer(Point position);
    void change_button(std::uint16_t button, bool pressed, InputSource source = {});
    // A source that has gone lets go of the buttons it held (numerix-ctl connections are let
    // go of by the server itself): none stays down with no one left to release it.
    void release_buttons_of(InputSource source);
    // A key through the display's emulated keyboard: a lock key toggles its lock, any other
    // key goes to the foreground program with the flags of the locks and of the modifiers
    // `held` on the view.
    void press_pc_key(PcKey key, HeldModifiers held = {});
    // A key press with flags the caller chose, the locks left aside (numerix-ctl key --flags).
    void press_key(KeyPress key);

    // Called for every tone a program starts, after it is logged.
    std::function<void(int frequency_hz, double duration_ticks)> on_tone;

    bool quit_requested() const { return quit_requested_; }
    // What the window needs to draw the pointer overlay.
    PointerReport pointer() const { return {counter_, current_.position}; }
    const PageMemory& page() const { return shared_page_.page(); }
    // The name the foreground program gave in its hello ("jeu"); empty while none is connected.
    std::string foreground_name() const;

  private:
    struct Client;
    struct IdleWait {
        std::chrono::milliseconds quiet;
        std::chrono::milliseconds timeout;
        Clock::time_point deadline;
    };

    DisplayServer(int listener, int lock, std::filesystem::path socket, SharedPage page);

    void accept_client();
    void handle(Client& client, const Message& message);
    void handle_hello(Client& client, const Message& message);
    void handle_program(Client& program, const Message& message);
    void handle_control(Client& client, const Message& message);
    void disconnect(Client& client);
    // A hide (-1) or show (+1) of `program`.
    void change_counter(Client& program, int step);
    // Tells the foreground program when the buttons held, all sources together, changed.
    void update_buttons();
    // Sends news to a program, numbered: a button change, a move, a key, the whole state.
    template <typename News>
    void tell(Client& program, News news);
    // Queues a message for the client and sends what its socket has room for, never waiting.
    void send(Client& client, const Message& message);
    void flush(Client& client);
    void drop_silent_clients();
    void answer_idle_waits();
    std::uint32_t page_generation() const;
    Client* foreground() const;
    std::optional<Clock::time_point> next_deadline() const;
    std::string tone_log_text() const;
    std::string client_list_text() const;
    void reply(Client& client, bool ok, std::string text = {});

    int listener_;
    int lock_;  // held while the display lives
    std::filesystem::path socket_;
    SharedPage shared_page_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::uint64_t connections_ = 0;
    // While out of descriptors, the listener is not watched until then.
    std::optional<Clock::time_point> listener_rests_until_;

    int counter_ = -1;
    MouseState current_{0, {page_width / 2, page_height / 2}};
    std::map<InputSource, std::uint16_t> held_buttons_;  // only sources that hold some
    EmulatedKeyboard keyboard_;

    std::deque<std::string> tone_log_;  // the latest tones
    bool quit_requested_ = false;
};

}  // namespace numerix
