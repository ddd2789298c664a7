// duel-probe: plays ROUNDS rounds of a running `numerix duel` on its two displays, as two
// players at their keyboards, and measures on the displays' pages themselves (read from their
// shared memory, every 100 µs):
//   - the gap between the two clocks: when each screen's clock first changes after both rounds
//     have started (the bar shortens on the same instants on both), one figure a round;
//   - from Enter ("Valider") on player 1's display to player 2's bottom row saying so.
// It prints one line a round and the median and worst of each, in milliseconds.
//
//   duel-probe SOCKET_1 SOCKET_2 ROUNDS    (scripts/measure-duel runs it)

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gfx/text_grid.h"
#include "ipc/control_client.h"
#include "ipc/key_names.h"
#include "platform/whole_number.h"

namespace {

using numerix::ControlClient;
using numerix::PageMemory;
using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// jeu's clock display, where the seconds and the bar are drawn.
constexpr int clock_left = 472, clock_top = 50, clock_right = 604, clock_bottom = 126;
constexpr auto sample_interval = 100us;
constexpr auto patience = 30s;

bool row_has(const ControlClient& screen, int row, const char* part) {
    return numerix::text_grid_rows(screen.page())
               .at(static_cast<std::size_t>(row - 1))
               .find(part) != std::string::npos;
}

void wait_row(const ControlClient& screen, int row, const char* part) {
    const auto until = SteadyClock::now() + patience;
    while (!row_has(screen, row, part)) {
        if (SteadyClock::now() > until) {
            std::fprintf(stderr, "duel-probe: row %d never showed \"%s\"\n", row, part);
            std::exit(1);
        }
        std::this_thread::sleep_for(sample_interval);
    }
}

std::vector<std::uint8_t> clock_pixels(const PageMemory& page) {
    std::vector<std::uint8_t> pixels;
    for (int y = clock_top; y <= clock_bottom; ++y) {
        pixels.insert(pixels.end(), &page.pixels[y][clock_left], &page.pixels[y][clock_right + 1]);
    }
    return pixels;
}

void press(ControlClient& screen, const char* key) {
    if (const auto error = screen.key(*numerix::key_from_name(key))) {
        std::fprintf(stderr, "duel-probe: %s\n", error->c_str());
        std::exit(1);
    }
}

// The moment each screen's clock next changes, watched together.
std::array<SteadyClock::time_point, 2> next_clock_changes(std::array<ControlClient*, 2> screens) {
    std::array<std::vector<std::uint8_t>, 2> before{clock_pixels(screens[0]->page()),
                                                    clock_pixels(screens[1]->page())};
    std::array<std::optional<SteadyClock::time_point>, 2> changed;
    const auto until = SteadyClock::now() + patience;
    while ((!changed[0] || !changed[1]) && SteadyClock::now() < until) {
        for (std::size_t p = 0; p < 2; ++p) {
            if (!changed[p] && clock_pixels(screens[p]->page()) != before[p]) {
                changed[p] = SteadyClock::now();
            }
        }
        std::this_thread::sleep_for(sample_interval);
    }
    if (!changed[0] || !changed[1]) {
        std::fprintf(stderr, "duel-probe: a clock never changed\n");
        std::exit(1);
    }
    return {*changed[0], *changed[1]};
}

double ms(SteadyClock::duration length) {
    return std::chrono::duration<double, std::milli>(length).count();
}

void summary(const char* what, std::vector<double> figures) {
    std::sort(figures.begin(), figures.end());
    const std::size_t n = figures.size();
    const double median = n % 2 == 1 ? figures[n / 2] : (figures[n / 2 - 1] + figures[n / 2]) / 2;
    std::printf("%s: median %.1f ms, worst %.1f ms, over %zu rounds\n", what, median,
                figures.back(), n);
}

}  // namespace

int main(int argc, char** argv) {
    const auto rounds =
        argc == 4 ? numerix::whole_number_in(std::string_view{argv[3]}, 1, 1000) : std::nullopt;
    if (!rounds) {
        std::fprintf(stderr, "usage: duel-probe SOCKET_1 SOCKET_2 ROUNDS\n");
        return 2;
    }
    std::string reason;
    auto first = ControlClient::connect(argv[1], reason);
    auto second = first ? ControlClient::connect(argv[2], reason) : std::nullopt;
    if (!first || !second) {
        std::fprintf(stderr, "duel-probe: %s\n", reason.c_str());
        return 1;
    }
    const std::array<ControlClient*, 2> screens{&*first, &*second};
    constexpr int message_row = 25, status_row = 29, verdict_row = 28;
    std::vector<double> clock_gaps, seen_after;
    for (int round = 1; round <= *rounds; ++round) {
        if (round == 1) {  // the deal screens; later rounds come with "Encore"
            wait_row(*first, verdict_row, "pas prêt");
            press(*first, "enter");
            press(*second, "enter");
        }
        for (ControlClient* screen : screens) {
            wait_row(*screen, message_row, "choisir un nombre");
        }
        const auto changes = next_clock_changes(screens);
        clock_gaps.push_back(std::abs(ms(changes[0] - changes[1])));

        const auto pressed = SteadyClock::now();
        press(*first, "enter");
        wait_row(*second, status_row, "a terminé en");
        seen_after.push_back(ms(SteadyClock::now() - pressed));

        press(*second, "enter");
        for (ControlClient* screen : screens) {
            wait_row(*screen, verdict_row, " : ");
            wait_row(*screen, status_row, "Encore");
        }
        std::printf("round %d: clocks %.2f ms apart, Valider seen by the other after %.2f ms\n",
                    round, clock_gaps.back(), seen_after.back());
        std::fflush(stdout);
        press(*first, "enter");
        press(*second, "enter");
    }
    summary("gap between the two clocks", clock_gaps);
    summary("Valider on one screen to the other's showing it", seen_after);
    return 0;
}
