#include "server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <concepts>
#include <iostream>

namespace numerix {

namespace {

using namespace std::chrono_literals;

// No client may hold the display up, take it over or make it grow without end:
// - one that has not said hello this long after connecting is dropped (it holds a descriptor);
constexpr auto hello_limit = 1s;
// - at most this many clients are served at once; one more is refused at its hello, saying why;
constexpr std::size_t max_clients = 64;
// - and at most this many connections are open at once, those waiting to say hello included;
//   one more is closed before anything can be said to it;
constexpr std::size_t max_connections = max_clients + 16;
// - what waits to be sent to one client is kept up to the outbox's limit; one that lets more
//   pile up does not read, and is dropped (outbox.h).

}  // namespace

struct DisplayServer::Client {
    int fd = -1;
    pid_t pid = 0;
    bool greeted = false;
    bool program = false;
    bool gone = false;
    std::string name;
    std::uint64_t order = 0;  // connection order: the latest program is the foreground one
    // What it presses with numerix-ctl press and release, it holds until it goes.
    InputSource input_source() const { return {InputSource::Kind::control, order}; }
    Clock::time_point connected_at;
    // A child (a program that came while another was connected) has its own hides and shows
    // undone when it leaves (pointer_counter.h).
    bool child = false;
    int counter_change = 0;

    // News sent to the program, counted.
    std::uint32_t news_sent = 0;
    // What it has said of its quiet: waiting in mouse status with nothing new (no button
    // change, move or key it had not taken in, no drawing).
    ProgramQuiet quiet;
    Outbox outbox;

    // A wait-idle request of numerix-ctl.
    std::optional<IdleWait> idle_wait;
};

std::unique_ptr<DisplayServer> DisplayServer::open(const std::filesystem::path& socket,
                                                   std::string& reason) {
    auto listener = Listener::open(socket, reason);
    if (!listener) {
        return nullptr;
    }
    auto page = SharedPage::create(reason);
    if (!page) {
        return nullptr;
    }
    return std::unique_ptr<DisplayServer>{
        new DisplayServer{std::move(*listener), std::move(*page)}};
}

DisplayServer::DisplayServer(Listener listener, SharedPage page)
    : listener_(std::move(listener)), shared_page_(std::move(page)) {}

DisplayServer::~DisplayServer() {
    // The socket goes first: a program that ends on the goodbye, and a session that then looks
    // for the display, must find it gone, not still answering while it closes.
    listener_.reset();
    // A goodbye tells the clients the display closed as it should; a display that dies cannot.
    const std::string goodbye = encode<DisplayToProgram>(message::Goodbye{});
    for (auto& client : clients_) {
        if (!client->gone) {
            send_packet(client->fd, goodbye, -1, true);
            ::close(client->fd);
        }
    }
}

void DisplayServer::run_once(std::optional<Clock::time_point> wake_by,
                             std::span<const int> also_wake_on,
                             const sigset_t* signals_while_waiting) {
    const bool listening = listener_->listening(Clock::now());
    std::vector<pollfd> watched = watch_list(also_wake_on, listening);
    if (wait(watched, wake_by, signals_while_waiting) > 0) {
        // Clients first: one accepted below is not in `watched`.
        const std::size_t clients_watched = clients_.size();
        serve_clients(std::span{watched}.first(clients_watched));
        if (listening && (watched[clients_watched].revents & POLLIN)) {
            accept_client();
        }
    }
    drop_silent_clients();
    answer_idle_waits();
    std::erase_if(clients_, [](const auto& client) { return client->gone; });
}

// The clients, each in its turn, then the listener when it is watched, then the views'.
std::vector<pollfd> DisplayServer::watch_list(std::span<const int> also_wake_on,
                                              bool listening) const {
    std::vector<pollfd> watched;
    for (const auto& client : clients_) {
        const short events = client->outbox.empty() ? POLLIN : POLLIN | POLLOUT;
        watched.push_back({client->fd, events, 0});
    }
    if (listening) {
        watched.push_back({listener_->fd(), POLLIN, 0});
    }
    for (const int fd : also_wake_on) {
        watched.push_back({fd, POLLIN, 0});
    }
    return watched;
}

// Until something is ready, the earlier of `wake_by` and the server's own deadline, or a
// signal: what ppoll returns.
int DisplayServer::wait(std::vector<pollfd>& watched, std::optional<Clock::time_point> wake_by,
                        const sigset_t* signals_while_waiting) const {
    std::optional<Clock::time_point> deadline = next_deadline();
    if (wake_by && (!deadline || *wake_by < *deadline)) {
        deadline = wake_by;
    }
    timespec timeout{};
    if (deadline) {
        const auto left = std::max(Clock::duration::zero(), *deadline - Clock::now());
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    }
    return ::ppoll(watched.data(), watched.size(), deadline ? &timeout : nullptr,
                   signals_while_waiting);
}

void DisplayServer::serve_clients(std::span<const pollfd> watched) {
    for (std::size_t i = 0; i < watched.size(); ++i) {
        Client& client = *clients_[i];
        if (watched[i].revents & POLLOUT) {
            flush(client);
        }
        if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR)) || client.gone) {
            continue;
        }
        // Everything already waiting, so a hide/show/status burst is one wake-up.
        for (int burst = 0; burst < 64 && !client.gone; ++burst) {
            if (!handle(client, receive_packet(client.fd))) {
                disconnect(client);
                break;
            }
            pollfd more{client.fd, POLLIN, 0};
            if (::poll(&more, 1, 0) <= 0) {
                break;
            }
        }
    }
}

void DisplayServer::drop_silent_clients() {
    const auto now = Clock::now();
    for (auto& client : clients_) {
        if (!client->greeted && now - client->connected_at >= hello_limit) {
            disconnect(*client);
        }
    }
}

std::optional<Clock::time_point> DisplayServer::next_deadline() const {
    std::optional<Clock::time_point> earliest;
    auto consider = [&](Clock::time_point t) {
        if (!earliest || t < *earliest) {
            earliest = t;
        }
    };
    const Client* program = foreground();
    for (const auto& client : clients_) {
        if (client->idle_wait) {
            consider(client->idle_wait->deadline);
            if (const auto since = program ? program->quiet.said_since() : std::nullopt) {
                consider(*since + client->idle_wait->quiet);
            }
        }
    }
    // Someone waits for the program to settle: it is asked again in time.
    if (earliest && program) {
        consider(program->quiet.next_question());
    }
    for (const auto& client : clients_) {
        if (!client->greeted) {
            consider(client->connected_at + hello_limit);
        }
    }
    if (const auto rests_until = listener_->rests_until()) {
        consider(*rests_until);
    }
    return earliest;
}

void DisplayServer::accept_client() {
    const auto accepted = listener_->accept();
    if (!accepted) {
        return;
    }
    if (clients_.size() >= max_connections) {
        ::close(accepted->fd);
        return;
    }
    auto client = std::make_unique<Client>();
    client->fd = accepted->fd;
    client->pid = accepted->pid;
    client->order = ++connections_;
    client->connected_at = Clock::now();
    clients_.push_back(std::move(client));
}

bool DisplayServer::handle(Client& client, const std::optional<std::string>& packet) {
    if (!packet) {
        return false;
    }
    // Each connection is read as the direction it is: a kind of another does not decode.
    if (!client.greeted) {
        const auto hello = decode<ClientGreeting>(*packet);
        if (hello) {
            handle_hello(client, *hello);
        }
        return hello.has_value();
    }
    if (client.program) {
        const auto message = decode<ProgramToDisplay>(*packet);
        if (message) {
            handle_program(client, *message);
        }
        return message.has_value();
    }
    const auto request = decode<ControlToDisplay>(*packet);
    if (request) {
        handle_control(client, *request);
    }
    return request.has_value();
}

void DisplayServer::handle_program(Client& program, const ProgramToDisplay::Message& message) {
    std::visit(
        Overloaded{
            [&](const message::HidePointer&) { program.counter_change += counter_.step(-1); },
            [&](const message::ShowPointer&) { program.counter_change += counter_.step(+1); },
            [&](const message::Quiet& quiet) {
                program.quiet.heard(quiet, program.news_sent, page_generation(), Clock::now());
            },
            // Nothing to do here: its arrival wakes the display, whose views then look at the page.
            [](const message::Drawn&) {},
            [&](const message::Tone& tone) {
                tone_log_.add(tone.frequency_hz, tone.duration_ticks);
                if (on_tone) {
                    on_tone(tone.frequency_hz, tone.duration_ticks);
                }
            },
        },
        message);
}

void DisplayServer::handle_hello(Client& client, const ClientGreeting::Message& hello) {
    const auto* program = std::get_if<message::HelloProgram>(&hello);
    const auto* control = std::get_if<message::HelloControl>(&hello);
    const auto refuse = [&](const std::string& reason) {
        std::cerr << "numerix-display: refused " << (program ? "a program" : "numerix-ctl")
                  << " (pid " << client.pid << "): " << reason << "\n";
        send(client, {encode<DisplayGreeting>(message::Refused{reason})});
        disconnect(client);
    };
    if (const std::uint16_t protocol = program ? program->protocol : control->protocol;
        protocol != protocol_version) {
        refuse(protocol_mismatch(protocol_version, protocol));
        return;
    }
    if (std::ranges::count_if(clients_, [](const auto& other) {
            return other->greeted && !other->gone;
        }) >= static_cast<std::ptrdiff_t>(max_clients)) {
        refuse("numerix-display has " + std::to_string(max_clients) + " clients already");
        return;
    }
    client.greeted = true;
    client.program = program != nullptr;
    if (program) {
        client.name = program->name;
        const bool alone = std::none_of(clients_.begin(), clients_.end(), [&](const auto& other) {
            return other.get() != &client && other->program && !other->gone;
        });
        if (alone) {
            counter_.reset();
        }
        client.child = !alone;
    }
    send(client, {encode<DisplayGreeting>(message::Welcome{.pointer = current_}), false, true});
}

void DisplayServer::handle_control(Client& client, const ControlToDisplay::Message& message) {
    std::visit(
        Overloaded{
            [&](const message::Move& move) {
                move_pointer(move.position);
                reply(client, true);
            },
            [&](const message::Button& button) {
                if (button.button != mouse_button::left && button.button != mouse_button::right) {
                    reply(client, false, "unknown button");
                    return;
                }
                change_button(button.button, button.pressed, client.input_source());
                reply(client, true);
            },
            [&](const message::SendKey& key) {
                if (!foreground()) {
                    reply(client, false, "no program is connected to take the key");
                    return;
                }
                press_key(key.key);
                reply(client, true);
            },
            [&](const message::PressPcKey& key) {
                // The locks are the display's own: toggling them needs no program.
                if (!foreground() && !is_lock_key(key.key)) {
                    reply(client, false, "no program is connected to take the key");
                    return;
                }
                press_pc_key(key.key);
                reply(client, true);
            },
            [&](const message::ToneLog&) { reply(client, true, tone_log_.text()); },
            [&](const message::Pointer&) {
                send(client, {encode<DisplayToControl>(message::PointerReply{pointer()})});
            },
            [&](const message::ClientList&) { reply(client, true, client_list_text()); },
            [&](const message::WaitIdle& wait) {
                // Unless the caller knows a program is on its way, there is nothing to wait for.
                if (!foreground() && !wait.program_expected) {
                    reply(client, false, "no program is connected");
                    return;
                }
                const std::chrono::milliseconds timeout{std::max(wait.timeout_ms, 0)};
                client.idle_wait = IdleWait{std::chrono::milliseconds{std::max(wait.quiet_ms, 0)},
                                            timeout, Clock::now() + timeout};
                answer_idle_waits();
            },
            [&](const message::Quit&) {
                reply(client, true);
                quit_requested_ = true;
            },
        },
        message);
}

void DisplayServer::disconnect(Client& client) {
    if (client.gone) {
        return;
    }
    client.gone = true;
    ::close(client.fd);
    if (!client.program) {
        release_buttons_of(client.input_source());
        return;
    }
    if (client.child) {
        counter_.undo(client.counter_change);
    }
    // The program underneath takes over from where the pointer is now.
    if (Client* next = foreground()) {
        tell(*next, message::PointerState{.pointer = current_});
    }
}

DisplayServer::Client* DisplayServer::foreground() const {
    Client* latest = nullptr;
    for (auto& client : clients_) {
        if (client->program && !client->gone && (!latest || client->order > latest->order)) {
            latest = client.get();
        }
    }
    return latest;
}

std::string DisplayServer::foreground_name() const {
    const Client* program = foreground();
    return program ? program->name : std::string{};
}

std::uint32_t DisplayServer::page_generation() const {
    return shared_page_.page().generation.load(std::memory_order_acquire);
}

template <typename News>
void DisplayServer::tell(Client& program, News news) {
    news.news = ++program.news_sent;
    program.quiet.forget();
    // A program busy elsewhere only needs to learn where the pointer ended up.
    send(program, {encode<DisplayToProgram>(news), std::same_as<News, message::PointerMove>});
}

void DisplayServer::send(Client& client, Outbox::Packet packet) {
    if (client.gone) {
        return;
    }
    if (!client.outbox.queue(std::move(packet))) {
        std::cerr << "numerix-display: dropped " << (client.program ? client.name : "numerix-ctl")
                  << " (pid " << client.pid << "), which does not read what the display sends\n";
        disconnect(client);
        return;
    }
    flush(client);
}

void DisplayServer::flush(Client& client) {
    if (!client.gone && !client.outbox.flush(client.fd, shared_page_.fd())) {
        disconnect(client);
    }
}

void DisplayServer::answer_idle_waits() {
    const auto now = Clock::now();
    Client* program = foreground();
    const bool asked = std::any_of(clients_.begin(), clients_.end(), [](const auto& client) {
        return client->idle_wait.has_value();
    });
    if (const auto query = asked && program ? program->quiet.ask(now) : std::nullopt) {
        send(*program, {encode<DisplayToProgram>(message::QuietQuery{*query})});
        program = foreground();
    }
    const auto quiet_since = program ? program->quiet.since(now, page_generation()) : std::nullopt;
    for (auto& client : clients_) {
        if (client->gone || !client->idle_wait) {
            continue;
        }
        const IdleWait wait = *client->idle_wait;
        switch (wait.verdict(quiet_since, now)) {
            case IdleWait::Verdict::waiting:
                break;
            case IdleWait::Verdict::settled:
                client->idle_wait.reset();
                reply(*client, true);
                break;
            case IdleWait::Verdict::timed_out:
                client->idle_wait.reset();
                reply(*client, false, not_idle_reason(wait, program));
                break;
        }
    }
}

std::string DisplayServer::not_idle_reason(const IdleWait& wait, const Client* program) const {
    std::string reason = "not idle after " + std::to_string(wait.timeout.count()) + " ms: ";
    reason += !program ? "no program is connected"
                       : "the program " + program->name + " (pid " + std::to_string(program->pid) +
                             ") did not settle into waiting for input";
    return reason;
}

void DisplayServer::move_pointer(Point position) {
    position = {std::clamp(position.x, 0, page_width - 1),
                std::clamp(position.y, 0, page_height - 1)};
    if (position == current_.position) {
        return;
    }
    current_.position = position;
    if (Client* program = foreground()) {
        tell(*program, message::PointerMove{.position = position});
    }
}

void DisplayServer::change_button(std::uint16_t button, bool pressed, InputSource source) {
    held_buttons_.change(source, button, pressed);
    update_buttons();
}

void DisplayServer::release_buttons_of(InputSource source) {
    if (held_buttons_.release_all_of(source)) {
        update_buttons();
    }
}

void DisplayServer::update_buttons() {
    const std::uint16_t buttons = held_buttons_.down();
    if (buttons == current_.buttons) {
        return;
    }
    current_.buttons = buttons;
    // Each change on its own, with its position: a press and release that come together are
    // both seen.
    if (Client* program = foreground()) {
        tell(*program, message::ButtonChange{.pointer = current_});
    }
}

void DisplayServer::press_pc_key(PcKey key, HeldModifiers held) {
    if (const auto press = keyboard_.press(key, held)) {
        press_key(*press);
    }
}

void DisplayServer::press_key(KeyPress key) {
    if (Client* program = foreground()) {
        tell(*program, message::Key{.key = key});
    }
}

std::string DisplayServer::client_list_text() const {
    const Client* program = foreground();
    std::string text;
    for (const auto& client : clients_) {
        if (client->program && !client->gone) {
            text += std::to_string(client->pid) + " " + client->name +
                    (client.get() == program ? " foreground" : "") + "\n";
        }
    }
    return text;
}

void DisplayServer::reply(Client& client, bool ok, std::string text) {
    send(client, {encode<DisplayToControl>(message::Reply{ok, std::move(text)})});
}

}  // namespace numerix
