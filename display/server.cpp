#include "server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <iostream>
#include <sstream>
#include <type_traits>

namespace numerix {

namespace {

using namespace std::chrono_literals;

// While numerix-ctl waits for it, the foreground program is asked this often whether it waits
// in mouse status with nothing new. It answers only from there, so an answer older than the
// limit means it has gone to work (or to wait on something else).
constexpr auto quiet_query_interval = 20ms;
constexpr auto quiet_answer_limit = 60ms;

// No client may hold the display up, take it over or make it grow without end:
// - one that has not said hello this long after connecting is dropped (it holds a descriptor);
constexpr auto hello_limit = 1s;
// - at most this many clients are served at once; one more is refused at its hello, saying why;
constexpr std::size_t max_clients = 64;
// - and at most this many connections are open at once, those waiting to say hello included;
//   one more is closed before anything can be said to it.
constexpr std::size_t max_connections = max_clients + 16;
// - what waits to be sent to one client is kept up to this much; one that lets more pile up
//   does not read, and is dropped;
constexpr std::size_t outbox_limit_bytes = 1 << 20;
// - out of descriptors, the listener rests this long rather than wake again at once.
constexpr auto listener_rest = 100ms;

// The tone log keeps the latest tones.
constexpr std::size_t tone_log_length = 1000;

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
    // undone when it leaves: what it changed of the counter, as it took effect. Only its own,
    // so the order in which the display hears the child leave and the parent show again does
    // not matter.
    bool child = false;
    int counter_change = 0;

    // News sent to the program, counted.
    std::uint32_t news_sent = 0;
    // Since when the program has waited in mouse status with nothing new (no button change,
    // move or key it had not taken in, no drawing), as it last said.
    struct Quiet {
        Clock::time_point since;
        Clock::time_point heard;
        std::uint32_t generation;
    };
    std::optional<Quiet> quiet;
    std::uint32_t queries = 0;
    Clock::time_point last_query{};
    // What the client's socket had no room for yet, in the order it goes.
    struct Outgoing {
        std::string packet;
        bool pointer_move = false;
        bool with_page = false;  // the welcome hands over the page's memfd
    };
    std::deque<Outgoing> outbox;
    std::size_t outbox_bytes = 0;

    // A wait-idle request of numerix-ctl.
    std::optional<IdleWait> idle_wait;
};

std::unique_ptr<DisplayServer> DisplayServer::open(const std::filesystem::path& socket,
                                                   std::string& reason) {
    if (reason = prepare_socket_folder(socket); !reason.empty()) {
        return nullptr;
    }
    // One display at a time on a socket: the lock beside it is taken before anything there is
    // removed or bound, and held while the display lives. It is never removed, so that two
    // displays starting together always lock the same file.
    const std::string lock_name = socket.string() + ".lock";
    const int lock = ::open(lock_name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) {
        reason = "cannot open " + lock_name + ": " + std::strerror(errno);
        return nullptr;
    }
    const auto refuse = [&](std::string why) {
        ::close(lock);
        reason = std::move(why);
        return nullptr;
    };
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        return refuse("a display is already running at " + socket.string());
    }
    if (const int live = connect_to_display(socket); live >= 0) {
        ::close(live);
        return refuse("a display is already running at " + socket.string());
    }
    // Nothing answers there: a socket of ours left there is a display's that died. Anything else
    // stays as it is.
    struct stat left {};
    if (::lstat(socket.c_str(), &left) == 0) {
        if (!S_ISSOCK(left.st_mode)) {
            return refuse(socket.string() + " is not a socket; numerix-display leaves it alone");
        }
        if (left.st_uid != ::getuid()) {
            return refuse("the socket " + socket.string() + " belongs to another user");
        }
        ::unlink(socket.c_str());
    }
    auto page = SharedPage::create(reason);
    if (!page) {
        return refuse(reason);
    }
    const int listener = listen_for_clients(socket, reason);
    if (listener < 0) {
        return refuse(reason);
    }
    return std::unique_ptr<DisplayServer>{
        new DisplayServer{listener, lock, socket, std::move(*page)}};
}

DisplayServer::DisplayServer(int listener, int lock, std::filesystem::path socket, SharedPage page)
    : listener_(listener), lock_(lock), socket_(std::move(socket)), shared_page_(std::move(page)) {}

DisplayServer::~DisplayServer() {
    // The socket goes first: a program that ends on the goodbye, and a session that then looks
    // for the display, must find it gone, not still answering while it closes.
    ::close(listener_);
    ::unlink(socket_.c_str());
    ::close(lock_);
    // A goodbye tells the clients the display closed as it should; a display that dies cannot.
    const std::string goodbye = encode(message::Goodbye{});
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
    std::optional<Clock::time_point> deadline = next_deadline();
    if (wake_by && (!deadline || *wake_by < *deadline)) {
        deadline = wake_by;
    }
    std::vector<pollfd> watched;
    for (const auto& client : clients_) {
        const short events = client->outbox.empty() ? POLLIN : POLLIN | POLLOUT;
        watched.push_back({client->fd, events, 0});
    }
    const std::size_t clients_watched = clients_.size();
    const bool listening = !listener_rests_until_ || Clock::now() >= *listener_rests_until_;
    if (listening) {
        watched.push_back({listener_, POLLIN, 0});
    }
    for (const int fd : also_wake_on) {
        watched.push_back({fd, POLLIN, 0});
    }
    timespec timeout{};
    if (deadline) {
        const auto left = std::max(Clock::duration::zero(), *deadline - Clock::now());
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    }
    const int ready = ::ppoll(watched.data(), watched.size(), deadline ? &timeout : nullptr,
                              signals_while_waiting);
    if (ready > 0) {
        // Clients first: one accepted below is not in `watched`.
        for (std::size_t i = 0; i < clients_watched; ++i) {
            Client& client = *clients_[i];
            if (watched[i].revents & POLLOUT) {
                flush(client);
            }
            if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR)) || client.gone) {
                continue;
            }
            // Everything already waiting, so a hide/show/status burst is one wake-up.
            for (int burst = 0; burst < 64 && !client.gone; ++burst) {
                auto message = receive_message(client.fd);
                if (!message) {
                    disconnect(client);
                    break;
                }
                handle(client, *message);
                pollfd more{client.fd, POLLIN, 0};
                if (::poll(&more, 1, 0) <= 0) {
                    break;
                }
            }
        }
        if (listening && (watched[clients_watched].revents & POLLIN)) {
            accept_client();
        }
    }
    drop_silent_clients();
    answer_idle_waits();
    std::erase_if(clients_, [](const auto& client) { return client->gone; });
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
            if (program && program->quiet) {
                consider(program->quiet->since + client->idle_wait->quiet);
            }
        }
    }
    // Someone waits for the program to settle: it is asked again in time.
    if (earliest && program) {
        consider(program->last_query + quiet_query_interval);
    }
    for (const auto& client : clients_) {
        if (!client->greeted) {
            consider(client->connected_at + hello_limit);
        }
    }
    if (listener_rests_until_) {
        consider(*listener_rests_until_);
    }
    return earliest;
}

void DisplayServer::accept_client() {
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        // Out of descriptors the connection stays queued; waking for it at once would spin.
        const bool out_of_descriptors = errno == EMFILE || errno == ENFILE;
        listener_rests_until_ =
            out_of_descriptors ? std::optional{Clock::now() + listener_rest} : std::nullopt;
        return;
    }
    listener_rests_until_.reset();
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
        // Only the user who runs the display may draw on it or read it.
        ::close(fd);
        return;
    }
    if (clients_.size() >= max_connections) {
        ::close(fd);
        return;
    }
    auto client = std::make_unique<Client>();
    client->fd = fd;
    client->pid = peer.pid;
    client->order = ++connections_;
    client->connected_at = Clock::now();
    clients_.push_back(std::move(client));
}

void DisplayServer::handle(Client& client, const Message& message) {
    if (!client.greeted) {
        handle_hello(client, message);
    } else if (client.program) {
        handle_program(client, message);
    } else {
        handle_control(client, message);
    }
}

void DisplayServer::handle_program(Client& program, const Message& message) {
    std::visit(
        Overloaded{
            [&](const message::HidePointer&) { change_counter(program, -1); },
            [&](const message::ShowPointer&) { change_counter(program, +1); },
            [&](const message::Quiet& quiet) {
                // A report written before the latest news or drawing no longer holds.
                if (quiet.query == program.queries && quiet.news_taken == program.news_sent &&
                    quiet.generation == page_generation()) {
                    const auto now = Clock::now();
                    program.quiet =
                        Client::Quiet{now - std::chrono::milliseconds{std::max(quiet.quiet_ms, 0)},
                                      now, quiet.generation};
                } else {
                    program.quiet.reset();
                }
            },
            // Nothing to do here: its arrival wakes the display, whose views then look at the page.
            [](const message::Drawn&) {},
            [&](const message::Tone& tone) {
                std::ostringstream line;
                line << tone.frequency_hz << " Hz " << tone.duration_ticks << " ticks";
                tone_log_.push_back(line.str());
                if (tone_log_.size() > tone_log_length) {
                    tone_log_.pop_front();
                }
                if (on_tone) {
                    on_tone(tone.frequency_hz, tone.duration_ticks);
                }
            },
            [&](const auto&) { disconnect(program); },  // not something a program says
        },
        message);
}

void DisplayServer::handle_hello(Client& client, const Message& message) {
    const auto* program = std::get_if<message::HelloProgram>(&message);
    const auto* control = std::get_if<message::HelloControl>(&message);
    if (!program && !control) {
        disconnect(client);
        return;
    }
    const auto refuse = [&](const std::string& reason) {
        std::cerr << "numerix-display: refused " << (program ? "a program" : "numerix-ctl")
                  << " (pid " << client.pid << "): " << reason << "\n";
        send(client, message::Refused{reason});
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
            counter_ = -1;  // as the driver's reset at program start: pointer hidden
        }
        client.child = !alone;
    }
    send(client, message::Welcome{.pointer = current_});
}

void DisplayServer::handle_control(Client& client, const Message& message) {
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
            [&](const message::ToneLog&) { reply(client, true, tone_log_text()); },
            [&](const message::Pointer&) { send(client, message::PointerReply{pointer()}); },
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
            [&](const auto&) { reply(client, false, "not a request numerix-ctl makes"); },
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
        counter_ = std::min(counter_ - client.counter_change, 0);
    }
    // The program underneath takes over from where the pointer is now.
    if (Client* next = foreground()) {
        tell(*next, message::PointerState{.pointer = current_});
    }
}

void DisplayServer::change_counter(Client& program, int step) {
    // Showing never raises the counter above 0, as the driver's counter.
    const int changed = std::min(counter_ + step, 0);
    program.counter_change += changed - counter_;
    counter_ = changed;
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
    program.quiet.reset();
    send(program, news);
}

void DisplayServer::send(Client& client, const Message& message) {
    if (client.gone) {
        return;
    }
    Client::Outgoing outgoing{encode(message),
                              std::holds_alternative<message::PointerMove>(message),
                              std::holds_alternative<message::Welcome>(message)};
    // A program busy elsewhere only needs to learn where the pointer ended up.
    if (outgoing.pointer_move && !client.outbox.empty() && client.outbox.back().pointer_move) {
        client.outbox_bytes -= client.outbox.back().packet.size();
        client.outbox.pop_back();
    }
    client.outbox_bytes += outgoing.packet.size();
    client.outbox.push_back(std::move(outgoing));
    if (client.outbox_bytes > outbox_limit_bytes) {
        std::cerr << "numerix-display: dropped " << (client.program ? client.name : "numerix-ctl")
                  << " (pid " << client.pid << "), which does not read what the display sends\n";
        disconnect(client);
        return;
    }
    flush(client);
}

void DisplayServer::flush(Client& client) {
    // Never waits: a client that does not read must not stop the display.
    while (!client.outbox.empty() && !client.gone) {
        const Client::Outgoing& next = client.outbox.front();
        switch (
            send_packet(client.fd, next.packet, next.with_page ? shared_page_.fd() : -1, true)) {
            case SendOutcome::sent:
                client.outbox_bytes -= next.packet.size();
                client.outbox.pop_front();
                break;
            case SendOutcome::full:
                return;  // sent when the socket has room again
            case SendOutcome::gone:
                disconnect(client);
                return;
        }
    }
}

void DisplayServer::answer_idle_waits() {
    const auto now = Clock::now();
    Client* program = foreground();
    const bool asked = std::any_of(clients_.begin(), clients_.end(), [](const auto& client) {
        return client->idle_wait.has_value();
    });
    if (asked && program && now - program->last_query >= quiet_query_interval) {
        program->last_query = now;
        send(*program, message::QuietQuery{++program->queries});
        program = foreground();
    }
    const bool waiting = program && program->quiet &&
                         now - program->quiet->heard <= quiet_answer_limit &&
                         program->quiet->generation == page_generation();
    for (auto& client : clients_) {
        if (client->gone || !client->idle_wait) {
            continue;
        }
        const IdleWait wait = *client->idle_wait;
        if (waiting && now - program->quiet->since >= wait.quiet) {
            client->idle_wait.reset();
            reply(*client, true);
        } else if (now >= wait.deadline) {
            client->idle_wait.reset();
            std::string reason = "not idle after " + std::to_string(wait.timeout.count()) + " ms: ";
            reason += !program ? "no program is connected"
                               : "the program " + program->name + " (pid " +
                                     std::to_string(program->pid) +
                                     ") did not settle into waiting for input";
            reply(*client, false, reason);
        }
    }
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
    std::uint16_t& held = held_buttons_[source];
    held = static_cast<std::uint16_t>(pressed ? held | button : held & ~button);
    if (held == 0) {
        held_buttons_.erase(source);
    }
    update_buttons();
}

void DisplayServer::release_buttons_of(InputSource source) {
    if (held_buttons_.erase(source) > 0) {
        update_buttons();
    }
}

void DisplayServer::update_buttons() {
    std::uint16_t buttons = 0;
    for (const auto& [source, held] : held_buttons_) {
        buttons |= held;
    }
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

std::string DisplayServer::tone_log_text() const {
    std::string text;
    for (const auto& line : tone_log_) {
        text += line + "\n";
    }
    // Too long for one answer: the latest tones matter most.
    if (text.size() > max_message_text) {
        text.erase(0, text.find('\n', text.size() - max_message_text) + 1);
    }
    return text;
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
    send(client, message::Reply{ok, std::move(text)});
}

}  // namespace numerix
