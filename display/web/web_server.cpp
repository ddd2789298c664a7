// The only file that knows Boost.Beast and Asio: everything runs on the server's one thread,
// so the sessions share the server's state without locks. Only the mailbox of the latest page
// is shared with the display's thread.

#include "web_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "access_key.h"
#include "browser_page.h"
#include "handover.h"
#include "ipc/socket.h"
#include "platform/whole_number.h"

namespace numerix {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

using namespace std::chrono_literals;

// A connection that has not sent a whole request with the key by then is cut.
constexpr auto key_time_limit = 2s;
// A browser that has not taken a message in by then has stopped reading.
constexpr auto write_time_limit = 10s;
// Past this much waiting to be sent, a browser that reads slowly gets the whole page again
// once it has caught up, instead of every change in between.
constexpr std::size_t max_queued_bytes = 512 * 1024;
// Connections that have not shown the key yet, at once. One more pushes out the one that has
// waited longest, so that strangers who hold connections open cannot keep a browser with the
// key out: its request comes at once, and is read before it is the oldest.
constexpr std::size_t max_keyless = 64;
// Connections that have shown the key, at once: the browsers and the pages being sent.
constexpr int max_keyed = 2 * static_cast<int>(max_browsers);
// How long a display that closes waits for its browsers to take its goodbye.
constexpr auto goodbye_limit = 1s;
// How long a connection handed over to the other display may take to be taken: past it, the
// connection is closed, so that a display that never reads holds no browser.
constexpr auto handover_limit = 2s;

using Outgoing = std::shared_ptr<const std::string>;

Outgoing shared(std::string bytes) {
    return std::make_shared<const std::string>(std::move(bytes));
}

}  // namespace

class BrowserSession;
class HttpSession;

struct WebServer::Parts {
    WebOptions options;
    std::size_t most_browsers = max_browsers;
    std::string key;
    InputSink sink;
    std::string url;
    bool loopback = false;

    // Written by the display's thread, taken by the server's.
    std::mutex mailbox_lock;
    Frame mailbox;
    bool mailbox_full = false;

    // The server's thread only.
    Frame shown;                         // what every browser shows once its messages have arrived
    Frame incoming;                      // the next frame, taken from the mailbox
    std::string foreground;              // the program in front, as the browsers are told
    std::set<BrowserSession*> browsers;  // those whose WebSocket is open
    int browser_slots = 0;               // those and the ones opening
    std::uint64_t browsers_opened = 0;   // numbers each browser for the input it sends
    std::list<HttpSession*> keyless;     // oldest first
    int keyed = 0;

    std::size_t goodbyes_unanswered = 0;

    // Declared after what the sessions use: destroying the context destroys the sessions.
    net::io_context io{1};
    tcp::acceptor acceptor{io};
    net::posix::stream_descriptor handovers{io};  // behind another display: where it hands over
    net::steady_timer goodbye_timer{io};
    std::thread thread;

    void accept();
    void take_handovers();
    // A connection accepted, or handed over with what was read of it.
    void welcome(tcp::socket socket, std::string already_read);
    void take_frame();
    void broadcast(const Outgoing& message);
    // Tells every browser that the display is closing, and stops once all have answered or
    // goodbye_limit has passed.
    void say_goodbye();
    void goodbye_answered();
};

namespace {

// Counts a connection for as long as it lives.
class Counted {
  public:
    explicit Counted(int& count) : count_(count) { ++count_; }
    ~Counted() { --count_; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

  private:
    int& count_;
};

}  // namespace

// One browser's WebSocket: the frames and tones go out, its input comes in.
class BrowserSession : public std::enable_shared_from_this<BrowserSession> {
  public:
    BrowserSession(beast::tcp_stream stream, WebServer::Parts& server)
        : keyed_(server.keyed),
          slot_(server.browser_slots),
          socket_(std::move(stream)),
          server_(server),
          write_timer_(server.io),
          number_(++server.browsers_opened) {}

    ~BrowserSession() {
        server_.browsers.erase(this);
        server_.sink(number_, BrowserGone{});
    }

    void start(http::request<http::empty_body> request) {
        request_ = std::move(request);
        beast::get_lowest_layer(socket_).expires_never();  // the WebSocket keeps its own time
        socket_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        socket_.read_message_max(max_browser_message);
        socket_.async_accept(request_, [self = shared_from_this()](beast::error_code error) {
            self->on_accepted(error);
        });
    }

    // Queues a message; a browser far behind gets the whole page once it catches up instead.
    void send(const Outgoing& message) {
        if (needs_whole_page_) {
            return;
        }
        if (queued_bytes_ + message->size() > max_queued_bytes) {
            // The front one is being written from: it stays until the write is done.
            queue_.resize(writing_ ? 1 : 0);
            queued_bytes_ = queue_.empty() ? 0 : queue_.front()->size();
            needs_whole_page_ = true;
        } else {
            queue_.push_back(message);
            queued_bytes_ += message->size();
        }
        if (!writing_) {
            write_next();
        }
    }

    // The WebSocket's closing handshake, with the code the page takes for the end of the
    // session. What is being written goes first; the rest is left, and nothing more is sent.
    void say_goodbye() {
        server_.browsers.erase(this);
        queue_.resize(writing_ ? 1 : 0);
        queued_bytes_ = queue_.empty() ? 0 : queue_.front()->size();
        needs_whole_page_ = false;
        socket_.async_close(
            websocket::close_code::going_away,
            [self = shared_from_this()](beast::error_code) { self->server_.goodbye_answered(); });
    }

  private:
    void on_accepted(beast::error_code error) {
        if (error) {
            return;
        }
        server_.browsers.insert(this);
        send(shared(encode_palette()));
        send(shared(encode_full_page(server_.shown)));
        send(shared(encode_foreground(server_.foreground)));
        read_next();
    }

    void read_next() {
        socket_.async_read(incoming_,
                           [self = shared_from_this()](beast::error_code error, std::size_t) {
                               self->on_read(error);
                           });
    }

    void on_read(beast::error_code error) {
        if (error) {
            cut_off();  // gone, or a message longer than any the page sends
            return;
        }
        const std::string text = beast::buffers_to_string(incoming_.data());
        incoming_.consume(incoming_.size());
        const auto input = socket_.got_text() ? parse_browser_input(text) : std::nullopt;
        if (!input) {
            cut_off();
            return;
        }
        server_.sink(number_, *input);
        read_next();
    }

    void write_next() {
        if (queue_.empty() && needs_whole_page_) {
            needs_whole_page_ = false;
            queue_.push_back(shared(encode_full_page(server_.shown)));
            queued_bytes_ = queue_.back()->size();
        }
        if (queue_.empty()) {
            writing_ = false;
            return;
        }
        writing_ = true;
        write_timer_.expires_after(write_time_limit);
        write_timer_.async_wait([weak = weak_from_this()](beast::error_code error) {
            if (auto self = weak.lock(); self && !error) {
                self->cut_off();
            }
        });
        socket_.binary(true);
        socket_.async_write(net::buffer(*queue_.front()),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                                self->on_written(error);
                            });
    }

    void on_written(beast::error_code error) {
        write_timer_.cancel();
        if (error) {
            cut_off();
            return;
        }
        queued_bytes_ -= queue_.front()->size();
        queue_.pop_front();
        write_next();
    }

    // Ends this connection only; the handlers still pending finish with an error.
    void cut_off() {
        server_.browsers.erase(this);
        write_timer_.cancel();
        beast::get_lowest_layer(socket_).close();
    }

    Counted keyed_;
    Counted slot_;
    websocket::stream<beast::tcp_stream> socket_;
    WebServer::Parts& server_;
    http::request<http::empty_body> request_;  // kept until the handshake is done
    beast::flat_buffer incoming_;
    std::deque<Outgoing> queue_;  // the front one is being written
    std::size_t queued_bytes_ = 0;
    bool writing_ = false;
    bool needs_whole_page_ = false;
    net::steady_timer write_timer_;
    const std::uint64_t number_;
};

// One HTTP request, answered and closed, or handed over to a BrowserSession.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(tcp::socket socket, WebServer::Parts& server, std::string already_read)
        : stream_(std::move(socket)),
          server_(server),
          received_(std::move(already_read)),
          keyless_place_(server.keyless.insert(server.keyless.end(), this)),
          peer_(server.io),
          handover_timer_(server.io) {}

    ~HttpSession() { leave_keyless(); }

    void start() {
        stream_.expires_after(key_time_limit);
        look_at_request();
    }

    // Makes room for a newer connection; its pending read, or its wait for the other display,
    // ends with an error.
    void push_out() {
        leave_keyless();
        beast::error_code ignored;
        // Shut down first: handed over, the connection lives on in the other display's copy.
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
        peer_.close(ignored);
    }

  private:
    void leave_keyless() {
        if (keyless_place_) {
            server_.keyless.erase(*keyless_place_);
            keyless_place_.reset();
        }
    }

    // The request's head is read raw, so that a request for the other display goes to it as
    // it came.
    void look_at_request() {
        const std::size_t end = received_.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (received_.size() < longest_handed_request) {
                read_more();
            }
            return;  // too long
        }
        beast::error_code error;
        parser_.eager(true);
        parser_.put(net::buffer(received_.data(), end + 4), error);
        if (!error && parser_.is_done()) {
            on_request();
        }  // else not HTTP, or with a body, which nothing here takes
    }

    void read_more() {
        const std::size_t room = longest_handed_request - received_.size();
        chunk_.resize(std::min<std::size_t>(room, 2048));
        stream_.async_read_some(net::buffer(chunk_), [self = shared_from_this()](
                                                         beast::error_code error, std::size_t n) {
            if (!error) {  // else closed, too slow, or pushed out
                self->received_.append(self->chunk_.data(), n);
                self->look_at_request();
            }
        });
    }

    // Whether the request shows a key, and not this display's: the other display's, or a stale one.
    bool for_the_peer(std::string_view target) const {
        const auto shown = parse_target(target).key;
        return !server_.options.peer.empty() && shown && !is_access_key(*shown, server_.key);
    }

    // Hands the connection over to the other display without waiting, then gives it
    // handover_limit to say it has it; a display gone, another user's, or slow ends it.
    void hand_over() {
        const int channel = connect_at_once(server_.options.peer);
        if (channel < 0) {
            return;
        }
        beast::error_code ignored;
        peer_.assign(channel, ignored);
        if (!send_connection(channel, stream_.socket().native_handle(), received_)) {
            return;
        }
        handover_timer_.expires_after(handover_limit);
        handover_timer_.async_wait([self = shared_from_this()](beast::error_code error) {
            if (!error) {
                beast::error_code ignored;
                self->peer_.close(ignored);
            }
        });
        peer_.async_wait(net::posix::descriptor_base::wait_read, [self = shared_from_this()](
                                                                     beast::error_code error) {
            self->handover_timer_.cancel();
            char taken = 0;
            if (error || ::recv(self->peer_.native_handle(), &taken, 1, MSG_DONTWAIT) != 1) {
                // The other display may hold it still, unread: end it there too.
                beast::error_code ignored;
                self->stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
            }
        });
    }

    void on_request() {
        const auto& request = parser_.get();
        const RequestFacts facts{
            std::string_view{request.method_string().data(), request.method_string().size()},
            std::string_view{request.target().data(), request.target().size()},
            websocket::is_upgrade(request),
            std::string_view{request[http::field::host].data(), request[http::field::host].size()},
            std::string_view{request[http::field::origin].data(),
                             request[http::field::origin].size()},
        };
        if (for_the_peer(facts.target)) {
            hand_over();
            return;
        }
        const Verdict verdict = judge_request(facts, server_.key);
        // Only a refusal is answered without the key: it comes under the keyless limits.
        if (verdict != Verdict::forbidden) {
            leave_keyless();
            if (server_.keyed >= max_keyed) {
                answer(http::status::service_unavailable, "text/plain; charset=utf-8",
                       "Trop de connexions sont ouvertes sur cet affichage.\n");
                return;
            }
            keyed_.emplace(server_.keyed);
            stream_.expires_after(write_time_limit);
        }
        switch (verdict) {
            case Verdict::serve_page:
                if (server_.options.browsers && full()) {
                    answer(http::status::service_unavailable, "text/plain; charset=utf-8",
                           "Cette adresse est déjà ouverte dans autant de navigateurs qu'elle en "
                           "permet (" +
                               std::to_string(server_.most_browsers) +
                               ") : fermez-en un, puis rechargez cette page.\n");
                } else {
                    answer(http::status::ok, "text/html; charset=utf-8", std::string{browser_page});
                }
                break;
            case Verdict::open_socket:
                if (full()) {
                    answer(http::status::service_unavailable, "text/plain; charset=utf-8",
                           "Trop de navigateurs sont ouverts sur cet affichage.\n");
                } else {
                    std::make_shared<BrowserSession>(std::move(stream_), server_)
                        ->start(parser_.release());
                }
                break;
            case Verdict::forbidden:
                answer(http::status::forbidden, "text/plain; charset=utf-8",
                       "Accès refusé : ouvrez l'adresse complète, avec sa clé, que "
                       "numerix-display a affichée.\n");
                break;
            case Verdict::not_found:
                answer(http::status::not_found, "text/plain; charset=utf-8", "Rien ici.\n");
                break;
            case Verdict::not_allowed:
                answer(http::status::method_not_allowed, "text/plain; charset=utf-8",
                       "Seule la lecture est permise.\n");
                break;
        }
    }

    bool full() const { return server_.browser_slots >= static_cast<int>(server_.most_browsers); }

    void answer(http::status status, std::string_view type, std::string body) {
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::server, "numerix-display");
        response->set(http::field::content_type, beast::string_view{type.data(), type.size()});
        response->set(http::field::cache_control, "no-store");
        response->set("Referrer-Policy", "no-referrer");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("Content-Security-Policy",
                      "default-src 'none'; script-src 'unsafe-inline'; "
                      "style-src 'unsafe-inline'; connect-src 'self'; frame-ancestors 'none'");
        response->keep_alive(false);
        response->body() = std::move(body);
        response->prepare_payload();
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response](beast::error_code, std::size_t) {
                              beast::error_code ignored;
                              self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                          });
    }

    beast::tcp_stream stream_;
    WebServer::Parts& server_;
    std::string received_;  // the request as it came, its head at most
    std::string chunk_;
    http::request_parser<http::empty_body> parser_;
    std::optional<std::list<HttpSession*>::iterator> keyless_place_;
    std::optional<Counted> keyed_;
    net::posix::stream_descriptor peer_;  // to the other display, once handed over
    net::steady_timer handover_timer_;
};

// A connection handed over by the display that owns the port, taken as if accepted here.
class Handover : public std::enable_shared_from_this<Handover> {
  public:
    Handover(int channel, WebServer::Parts& server)
        : channel_(server.io, channel), timer_(server.io), server_(server) {}

    void start() {
        timer_.expires_after(handover_limit);
        timer_.async_wait([weak = weak_from_this()](beast::error_code error) {
            if (auto self = weak.lock(); self && !error) {
                beast::error_code ignored;
                self->channel_.close(ignored);
            }
        });
        channel_.async_wait(net::posix::descriptor_base::wait_read,
                            [self = shared_from_this()](beast::error_code error) {
                                self->timer_.cancel();
                                if (!error) {
                                    self->take();
                                }
                            });
    }

  private:
    void take() {
        auto handed = receive_connection(channel_.native_handle());
        if (!handed) {
            return;
        }
        sockaddr_storage local{};
        socklen_t size = sizeof local;
        beast::error_code error;
        tcp::socket socket{server_.io};
        if (::getsockname(handed->connection, reinterpret_cast<sockaddr*>(&local), &size) != 0 ||
            (local.ss_family != AF_INET && local.ss_family != AF_INET6)) {
            ::close(handed->connection);
            return;
        }
        socket.assign(local.ss_family == AF_INET ? tcp::v4() : tcp::v6(), handed->connection,
                      error);
        if (error) {
            ::close(handed->connection);
            return;
        }
        const char taken = 1;
        [[maybe_unused]] const auto said =
            ::send(channel_.native_handle(), &taken, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
        server_.welcome(std::move(socket), std::move(handed->already_read));
    }

    net::posix::stream_descriptor channel_;
    net::steady_timer timer_;
    WebServer::Parts& server_;
};

void WebServer::Parts::accept() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
        if (error == net::error::operation_aborted) {
            return;  // the server is closing
        }
        if (!error) {
            welcome(std::move(socket), {});
        }
        accept();
    });
}

void WebServer::Parts::welcome(tcp::socket socket, std::string already_read) {
    if (keyless.size() >= max_keyless) {
        keyless.front()->push_out();
    }
    beast::error_code ignored;
    socket.set_option(tcp::no_delay{true}, ignored);
    std::make_shared<HttpSession>(std::move(socket), *this, std::move(already_read))->start();
}

void WebServer::Parts::take_handovers() {
    handovers.async_wait(net::posix::descriptor_base::wait_read, [this](beast::error_code error) {
        if (error) {
            return;  // the server is closing
        }
        int channel = -1;
        while ((channel = ::accept4(handovers.native_handle(), nullptr, nullptr,
                                    SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0) {
            // Only this user's own display hands browsers over.
            if (peer_is_this_user(channel)) {
                std::make_shared<Handover>(channel, *this)->start();
            } else {
                ::close(channel);
            }
        }
        take_handovers();
    });
}

void WebServer::Parts::take_frame() {
    {
        const std::lock_guard hold{mailbox_lock};
        std::swap(incoming, mailbox);
        mailbox_full = false;
    }
    const std::vector<Rect> rects = changed_rects(shown, incoming);
    std::swap(shown, incoming);
    if (!rects.empty()) {
        broadcast(shared(encode_update(shown, rects)));
    }
}

void WebServer::Parts::say_goodbye() {
    acceptor.close();
    beast::error_code ignored;
    handovers.close(ignored);
    goodbye_timer.expires_after(goodbye_limit);
    goodbye_timer.async_wait([this](beast::error_code) { io.stop(); });
    const std::vector<BrowserSession*> targets{browsers.begin(), browsers.end()};
    goodbyes_unanswered = targets.size();
    if (targets.empty()) {
        io.stop();
    }
    for (BrowserSession* browser : targets) {
        browser->say_goodbye();
    }
}

void WebServer::Parts::goodbye_answered() {
    if (--goodbyes_unanswered == 0) {
        io.stop();
    }
}

void WebServer::Parts::broadcast(const Outgoing& message) {
    // A browser cut off while sending leaves the set: walk a copy.
    const std::vector<BrowserSession*> targets{browsers.begin(), browsers.end()};
    for (BrowserSession* browser : targets) {
        if (browsers.contains(browser)) {
            browser->send(message);
        }
    }
}

std::optional<WebAddress> parse_web_address(std::string_view text) {
    WebAddress address;
    std::string_view port = text;
    if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
        std::string_view host = text.substr(0, colon);
        if (host.starts_with('[') && host.ends_with(']')) {
            host = host.substr(1, host.size() - 2);
        }
        boost::system::error_code error;
        net::ip::make_address(std::string{host}, error);
        if (error) {
            return std::nullopt;
        }
        address.host = host;
        port = text.substr(colon + 1);
    }
    const auto value = whole_number<std::uint16_t>(port);
    if (!value) {
        return std::nullopt;
    }
    address.port = *value;
    return address;
}

namespace {

// Listens for browsers at `endpoint`: the reason when it cannot.
std::string listen_at(tcp::acceptor& acceptor, const tcp::endpoint& endpoint) {
    boost::system::error_code error;
    acceptor.open(endpoint.protocol(), error);
    if (!error) {
        acceptor.set_option(net::socket_base::reuse_address{true}, error);
    }
    if (!error) {
        acceptor.bind(endpoint, error);
    }
    if (!error) {
        acceptor.listen(net::socket_base::max_listen_connections, error);
    }
    return error ? error.message() : "";
}

// Listens for the connections handed over at `socket`, which is this display's own (beside
// its socket, which it holds): one left by an earlier display goes first.
std::string listen_behind(net::posix::stream_descriptor& handovers,
                          const std::filesystem::path& socket) {
    ::unlink(socket.c_str());
    std::string reason;
    const int fd = listen_for_clients(socket, reason);
    if (fd < 0) {
        return reason;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    handovers.assign(fd);
    return {};
}

}  // namespace

std::unique_ptr<WebServer> WebServer::start(const WebOptions& options, std::string key,
                                            InputSink sink, std::string& reason) {
    auto parts = std::make_unique<Parts>();
    parts->options = options;
    parts->most_browsers = options.browsers.value_or(max_browsers);
    parts->key = std::move(key);
    parts->sink = std::move(sink);
    const WebAddress& address = options.address;
    boost::system::error_code error;
    const auto ip = net::ip::make_address(address.host, error);
    std::string unfit = error ? error.message() : "";
    if (unfit.empty()) {
        unfit = options.behind.empty() ? listen_at(parts->acceptor, tcp::endpoint{ip, address.port})
                                       : listen_behind(parts->handovers, options.behind);
    }
    if (!unfit.empty()) {
        reason = "cannot listen for browsers at " + address.host + " port " +
                 std::to_string(address.port) + ": " + unfit;
        return nullptr;
    }
    const auto port =
        options.behind.empty() ? parts->acceptor.local_endpoint().port() : address.port;
    const std::string host = ip.is_v6() ? "[" + address.host + "]" : address.host;
    parts->url = "http://" + host + ":" + std::to_string(port) + "/?key=" + parts->key;
    parts->loopback = ip.is_loopback();
    if (options.behind.empty()) {
        parts->accept();
    } else {
        parts->take_handovers();
    }
    Parts& running = *parts;
    parts->thread = std::thread{[&running] { running.io.run(); }};
    return std::unique_ptr<WebServer>{new WebServer{std::move(parts)}};
}

WebServer::WebServer(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

WebServer::~WebServer() {
    net::post(parts_->io, [&parts = *parts_] { parts.say_goodbye(); });
    parts_->thread.join();
    if (!parts_->options.behind.empty()) {
        ::unlink(parts_->options.behind.c_str());
    }
}

std::string WebServer::url() const {
    return parts_->url;
}

bool WebServer::loopback() const {
    return parts_->loopback;
}

void WebServer::show(const PageMemory& page, const PointerReport& pointer) {
    bool first = false;
    {
        const std::lock_guard hold{parts_->mailbox_lock};
        compose_frame(parts_->mailbox, page, pointer.shown_at());
        first = !std::exchange(parts_->mailbox_full, true);
    }
    // A frame the server has not taken yet was just replaced: one take is already on its way.
    if (first) {
        net::post(parts_->io, [&parts = *parts_] { parts.take_frame(); });
    }
}

void WebServer::play_tone(int frequency_hz, double duration_ticks) {
    net::post(parts_->io,
              [&parts = *parts_, message = shared(encode_tone(frequency_hz, duration_ticks))] {
                  parts.broadcast(message);
              });
}

void WebServer::show_foreground(std::string program_name) {
    net::post(parts_->io, [&parts = *parts_, name = std::move(program_name)] {
        parts.foreground = name;
        parts.broadcast(shared(encode_foreground(name)));
    });
}

}  // namespace numerix
