#include "server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace numerix {

namespace {

using namespace std::chrono_literals;

// How long a mouse status with nothing new is held before the unchanged state is answered.
constexpr auto mouse_status_hold = 2ms;
// A program that comes back for its next mouse status later than this has been busy meanwhile,
// so its quiet spell starts again.
constexpr auto busy_gap = 10ms;

}  // namespace

struct DisplayServer::Client {
    int fd = -1;
    pid_t pid = 0;
    bool greeted = false;
    bool program = false;
    bool gone = false;
    std::string name;
    std::uint64_t order = 0;  // connection order: the latest program is the foreground one
    std::optional<int> counter_on_arrival;  // a child puts the counter back when it leaves

    // Mouse status of a program.
    std::optional<MouseState> last_reported;
    std::optional<Clock::time_point> parked_until;  // a held mouse status
    Clock::time_point last_answer{};
    // Since when the program has done nothing but ask for news and get none: no button change,
    // no move, no key, no drawing.
    std::optional<Clock::time_point> quiet_since;

    // A wait-idle request of numerix-ctl.
    std::optional<IdleWait> idle_wait;
};

std::unique_ptr<DisplayServer> DisplayServer::open(const std::filesystem::path& socket,
                                                   std::string& reason) {
    if (reason = prepare_socket_folder(socket); !reason.empty()) {
        return nullptr;
    }
    if (const int live = connect_to_display(socket); live >= 0) {
        ::close(live);
        reason = "a display is already running at " + socket.string();
        return nullptr;
    }
    // Nothing answers there: whatever is left is the socket of a display that died.
    ::unlink(socket.c_str());
    auto page = SharedPage::create(reason);
    if (!page) {
        return nullptr;
    }
    const int listener = listen_for_clients(socket, reason);
    if (listener < 0) {
        return nullptr;
    }
    return std::unique_ptr<DisplayServer>{new DisplayServer{listener, socket, std::move(*page)}};
}

DisplayServer::DisplayServer(int listener, std::filesystem::path socket, SharedPage page)
    : listener_(listener), socket_(std::move(socket)), shared_page_(std::move(page)) {}

DisplayServer::~DisplayServer() {
    for (auto& client : clients_) {
        ::close(client->fd);
    }
    ::close(listener_);
    ::unlink(socket_.c_str());
}

void DisplayServer::run_once(std::optional<Clock::time_point> wake_by) {
    std::optional<Clock::time_point> deadline = next_deadline();
    if (wake_by && (!deadline || *wake_by < *deadline)) {
        deadline = wake_by;
    }
    std::vector<pollfd> watched;
    watched.push_back({listener_, POLLIN, 0});
    for (const auto& client : clients_) {
        watched.push_back({client->fd, POLLIN, 0});
    }
    timespec timeout{};
    if (deadline) {
        const auto left = std::max(Clock::duration::zero(), *deadline - Clock::now());
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    }
    const int ready =
        ::ppoll(watched.data(), watched.size(), deadline ? &timeout : nullptr, nullptr);
    if (ready > 0) {
        // Clients first: one accepted below is not in `watched`.
        for (std::size_t i = 1; i < watched.size(); ++i) {
            Client& client = *clients_[i - 1];
            if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR))) {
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
        if (watched[0].revents & POLLIN) {
            accept_client();
        }
    }
    notice_page_change();
    const auto now = Clock::now();
    for (auto& client : clients_) {
        if (!client->gone && client->parked_until && *client->parked_until <= now) {
            answer_mouse_status(*client, true);
        }
    }
    answer_idle_waits();
    std::erase_if(clients_, [](const auto& client) { return client->gone; });
}

std::optional<Clock::time_point> DisplayServer::next_deadline() const {
    std::optional<Clock::time_point> earliest;
    auto consider = [&](Clock::time_point t) {
        if (!earliest || t < *earliest) {
            earliest = t;
        }
    };
    for (const auto& client : clients_) {
        if (client->parked_until) {
            consider(*client->parked_until);
        }
        if (client->idle_wait) {
            consider(client->idle_wait->deadline);
        }
    }
    return earliest;
}

void DisplayServer::accept_client() {
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
        // Only the user who runs the display may draw on it or read it.
        ::close(fd);
        return;
    }
    auto client = std::make_unique<Client>();
    client->fd = fd;
    client->pid = peer.pid;
    client->order = ++connections_;
    clients_.push_back(std::move(client));
}

void DisplayServer::handle(Client& client, const Message& message) {
    if (!client.greeted) {
        handle_hello(client, message);
        return;
    }
    if (!client.program) {
        handle_control(client, message);
        return;
    }
    switch (message.kind) {
        case MessageKind::hide_pointer:
            --counter_;
            break;
        case MessageKind::show_pointer:
            counter_ = std::min(counter_ + 1, 0);
            break;
        case MessageKind::mouse_status: {
            notice_page_change();
            const auto now = Clock::now();
            if (!client.quiet_since || now - client.last_answer > busy_gap) {
                client.quiet_since = now;
            }
            client.parked_until = now + mouse_status_hold;
            answer_mouse_status(client, false);
            break;
        }
        case MessageKind::tone: {
            std::ostringstream line;
            line << message.a << " Hz " << message.number << " ticks";
            tone_log_.push_back(line.str());
            if (on_tone) {
                on_tone(message.a, message.number);
            }
            break;
        }
        default:
            disconnect(client);  // not something a program says
            break;
    }
}

void DisplayServer::handle_hello(Client& client, const Message& message) {
    if (message.kind != MessageKind::hello_program && message.kind != MessageKind::hello_control) {
        disconnect(client);
        return;
    }
    client.greeted = true;
    client.program = message.kind == MessageKind::hello_program;
    client.name = message.text;
    if (client.program) {
        const bool alone = std::none_of(clients_.begin(), clients_.end(), [&](const auto& other) {
            return other.get() != &client && other->program && !other->gone;
        });
        if (alone) {
            // As the driver's reset at program start: pointer hidden, old clicks forgotten.
            counter_ = -1;
            unreported_changes_.clear();
        } else {
            client.counter_on_arrival = counter_;
        }
    }
    Message welcome = make_message(MessageKind::welcome);
    if (!send_message(client.fd, welcome, shared_page_.fd())) {
        disconnect(client);
    }
}

void DisplayServer::handle_control(Client& client, const Message& message) {
    switch (message.kind) {
        case MessageKind::move:
            move_pointer({message.a, message.b});
            reply(client, true);
            break;
        case MessageKind::button:
            if (message.a != mouse_button::left && message.a != mouse_button::right) {
                reply(client, false, "unknown button");
                break;
            }
            change_button(static_cast<std::uint16_t>(message.a), message.b != 0);
            reply(client, true);
            break;
        case MessageKind::send_key:
            if (!foreground()) {
                reply(client, false, "no program is connected to take the key");
                break;
            }
            press_key({static_cast<std::uint8_t>(message.a), static_cast<std::uint8_t>(message.b)});
            reply(client, true);
            break;
        case MessageKind::tone_log:
            reply(client, true, tone_log_text());
            break;
        case MessageKind::pointer:
            reply(client, true, {}, counter_, current_.position.x, current_.position.y);
            break;
        case MessageKind::client_list:
            reply(client, true, client_list_text());
            break;
        case MessageKind::wait_idle:
            client.idle_wait =
                IdleWait{std::chrono::milliseconds{std::max(message.a, 0)},
                         Clock::now() + std::chrono::milliseconds{std::max(message.b, 0)}};
            answer_idle_waits();
            break;
        case MessageKind::quit:
            reply(client, true);
            quit_requested_ = true;
            break;
        default:
            reply(client, false, "not a request numerix-ctl makes");
            break;
    }
}

void DisplayServer::disconnect(Client& client) {
    if (client.gone) {
        return;
    }
    client.gone = true;
    ::close(client.fd);
    if (client.program) {
        if (client.counter_on_arrival) {
            counter_ = *client.counter_on_arrival;
        }
        // The program underneath takes over, and whatever it did before no longer counts as quiet.
        if (Client* next = foreground()) {
            next->quiet_since.reset();
        }
    }
}

DisplayServer::Client* DisplayServer::foreground() {
    Client* latest = nullptr;
    for (auto& client : clients_) {
        if (client->program && !client->gone && (!latest || client->order > latest->order)) {
            latest = client.get();
        }
    }
    return latest;
}

void DisplayServer::answer_mouse_status(Client& client, bool forced) {
    MouseState state = current_;
    bool news = false;
    if (!unreported_changes_.empty()) {
        state = unreported_changes_.front();
        unreported_changes_.pop_front();
        news = true;
    } else if (client.last_reported != current_) {
        news = true;
    } else if (!forced) {
        return;  // held until news or the hold runs out
    }
    client.parked_until.reset();
    client.last_reported = state;
    client.last_answer = Clock::now();
    if (news) {
        client.quiet_since.reset();
    }
    Message answer =
        make_message(MessageKind::mouse_state, state.buttons, state.position.x, state.position.y);
    if (!send_message(client.fd, answer)) {
        disconnect(client);
    }
}

void DisplayServer::wake_parked_programs() {
    for (auto& client : clients_) {
        if (!client->gone && client->parked_until) {
            answer_mouse_status(*client, true);
        }
    }
}

void DisplayServer::notice_page_change() {
    const std::uint32_t generation = shared_page_.page().generation.load(std::memory_order_acquire);
    if (generation != seen_generation_) {
        seen_generation_ = generation;
        if (Client* program = foreground()) {
            program->quiet_since.reset();
        }
    }
}

void DisplayServer::answer_idle_waits() {
    notice_page_change();
    const auto now = Clock::now();
    Client* program = foreground();
    const bool idle =
        program && program->parked_until && program->quiet_since && unreported_changes_.empty();
    for (auto& client : clients_) {
        if (client->gone || !client->idle_wait) {
            continue;
        }
        const IdleWait wait = *client->idle_wait;
        if (idle && now - *program->quiet_since >= wait.quiet) {
            client->idle_wait.reset();
            reply(*client, true);
        } else if (now >= wait.deadline) {
            client->idle_wait.reset();
            std::string reason = !program ? "no program is connected"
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
    wake_parked_programs();
}

void DisplayServer::change_button(std::uint16_t button, bool pressed) {
    const auto buttons = static_cast<std::uint16_t>(pressed ? current_.buttons | button
                                                            : current_.buttons & ~button);
    if (buttons == current_.buttons) {
        return;
    }
    current_.buttons = buttons;
    unreported_changes_.push_back(current_);
    wake_parked_programs();
}

void DisplayServer::press_key(KeyPress key) {
    Client* program = foreground();
    if (!program) {
        return;
    }
    Message message = make_message(MessageKind::key, key.flags, key.scan);
    if (!send_message(program->fd, message)) {
        disconnect(*program);
        return;
    }
    program->quiet_since.reset();
    // A program held in mouse status hears of the key at once, so its trap runs without delay.
    if (program->parked_until) {
        answer_mouse_status(*program, true);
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

std::string DisplayServer::client_list_text() {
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

void DisplayServer::reply(Client& client, bool ok, std::string text, int b, int c, int d) {
    Message answer = make_message(MessageKind::reply, ok ? 1 : 0, b, c, d);
    answer.text = std::move(text);
    if (!send_message(client.fd, answer)) {
        disconnect(client);
    }
}

}  // namespace numerix
