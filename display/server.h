#pragma once
// The heart of numerix-display, without any view: the shared page, the connected clients, the
// news for the foreground program and the answers to numerix-ctl, made of small pieces (the
// listener, each client's outbox, the pointer counter, the held buttons, the tone log). The
// views (view.h; none when headless) feed it the person's input and show what it holds.

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/device.h"
#include "held_buttons.h"
#include "idle_watch.h"
#include "ipc/protocol.h"
#include "ipc/socket.h"
#include "keyboard.h"
#include "listener.h"
#include "outbox.h"
#include "pointer_counter.h"
#include "tone_log.h"

namespace numerix {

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
    PointerReport pointer() const { return {counter_.value(), current_.position}; }
    const PageMemory& page() const { return shared_page_.page(); }
    // The name the foreground program gave in its hello ("jeu"); empty while none is connected.
    std::string foreground_name() const;

  private:
    struct Client;

    DisplayServer(Listener listener, SharedPage page);

    // The steps of a turn: what to watch, the wait, the clients that spoke.
    std::vector<pollfd> watch_list(std::span<const int> also_wake_on, bool listening) const;
    int wait(std::vector<pollfd>& watched, std::optional<Clock::time_point> wake_by,
             const sigset_t* signals_while_waiting) const;
    void serve_clients(std::span<const pollfd> watched);
    void accept_client();
    // False when the packet is not a message this client may send: it is then let go.
    bool handle(Client& client, const std::optional<std::string>& packet);
    void handle_hello(Client& client, const ClientGreeting::Message& hello);
    void handle_program(Client& program, const ProgramToDisplay::Message& message);
    void handle_control(Client& client, const ControlToDisplay::Message& message);
    void disconnect(Client& client);
    // Tells the foreground program when the buttons held, all sources together, changed.
    void update_buttons();
    // Sends news to a program, numbered: a button change, a move, a key, the whole state.
    template <typename News>
    void tell(Client& program, News news);
    // Queues a packet for the client and sends what its socket has room for, never waiting.
    void send(Client& client, Outbox::Packet packet);
    void flush(Client& client);
    void drop_silent_clients();
    void answer_idle_waits();
    std::string not_idle_reason(const IdleWait& wait, const Client* program) const;
    std::uint32_t page_generation() const;
    Client* foreground() const;
    std::optional<Clock::time_point> next_deadline() const;
    std::string client_list_text() const;
    void reply(Client& client, bool ok, std::string text = {});

    std::optional<Listener> listener_;  // let go of first when the display closes
    SharedPage shared_page_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::uint64_t connections_ = 0;

    PointerCounter counter_;
    MouseState current_{0, {page_width / 2, page_height / 2}};
    HeldButtons held_buttons_;
    EmulatedKeyboard keyboard_;

    ToneLog tone_log_;
    bool quit_requested_ = false;
};

}  // namespace numerix
