#include "hostile_page.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ipc/greeting.h"
#include "ipc/protocol.h"
#include "ipc/socket.h"
#include "testing/headless/headless.h"

namespace numerix::testing {

namespace {

// A click sent before the display has seen a program go would be that program's, not the
// probe's under it.
void wait_until_gone(HeadlessDisplay& display, const std::string& program) {
    for (int attempt = 0; attempt < 500 && display.clients().find(program) != std::string::npos;
         ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    }
}

}  // namespace

const std::vector<PageHarm>& page_harms() {
    static const std::vector<PageHarm> harms = {
        // Every reader of the page then dies of SIGBUS at its first look past the new end.
        {"shrunk to nothing", [](int fd) { return ::ftruncate(fd, 0); }},
        {"shrunk by a byte",
         [](int fd) { return ::ftruncate(fd, static_cast<off_t>(sizeof(PageMemory) - 1)); }},
        // The page's size no longer tells a later client that this is the page.
        {"grown to twice its size",
         [](int fd) { return ::ftruncate(fd, static_cast<off_t>(2 * sizeof(PageMemory))); }},
        // A later client could map it only to read, and could not draw.
        {"sealed against writing",
         [](int fd) { return ::fcntl(fd, F_ADD_SEALS, F_SEAL_FUTURE_WRITE); }},
    };
    return harms;
}

::testing::AssertionResult harm_the_page(HeadlessDisplay& display, const PageHarm& harm) {
    const int fd = connect_to_display(display.socket());
    if (fd < 0 || !send_message<ClientGreeting>(fd, message::HelloProgram{.name = "hostile"})) {
        ::close(fd);
        return ::testing::AssertionFailure() << "no display to greet";
    }
    int page_fd = -1;
    const auto welcome = receive_message<DisplayGreeting>(fd, &page_fd);
    ::close(fd);
    if (!welcome || !std::holds_alternative<message::Welcome>(*welcome) || page_fd < 0) {
        ::close(page_fd);
        return ::testing::AssertionFailure() << "the display handed over no page";
    }
    const int done = harm.harm(page_fd);
    ::close(page_fd);
    wait_until_gone(display, "hostile");
    return ::testing::AssertionSuccess() << harm.what << (done == 0 ? ": done" : ": refused");
}

::testing::AssertionResult probe_counts_a_click(HeadlessDisplay& display, int presses) {
    if (auto clicked = display.click({100, 200}); !clicked) {
        return clicked;
    }
    if (auto idle = display.wait_idle(); !idle) {
        return idle;
    }
    const std::string counted =
        "appuis " + std::to_string(presses) + " relâchés " + std::to_string(presses);
    if (display.text_row(3) != counted) {
        return ::testing::AssertionFailure() << "row 3 is " << display.text_row(3);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult display_still_serves(HeadlessDisplay& display, int presses) {
    if (auto counted = probe_counts_a_click(display, presses); !counted) {
        return counted;
    }
    // A later program maps the page anew to draw on it, and takes only a page of the right size.
    const int fd = connect_to_display(display.socket());
    std::string reason;
    const bool served = fd >= 0 && greet(fd, message::HelloProgram{.name = "later"}, true,
                                         display.socket(), reason);
    ::close(fd);
    if (!served) {
        return ::testing::AssertionFailure() << "a later program is not served: " << reason;
    }
    // Gone, it hands the front back to the probe, whose clicks the next check counts.
    wait_until_gone(display, "later");
    return ::testing::AssertionSuccess();
}

}  // namespace numerix::testing
