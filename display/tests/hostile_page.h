#pragma once
// A client that says hello as a program, takes the page's memory from the welcome and does
// something to that memory that no other client could live with: what the display must take
// without harm to anyone else, whichever views it has.

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace numerix::testing {

class HeadlessDisplay;

// One thing done to the page's memory descriptor.
struct PageHarm {
    const char* what;
    int (*harm)(int page_fd);  // the system call's result: refused (-1) once the page is sealed
};
const std::vector<PageHarm>& page_harms();

// Connects to the display as a program, does `harm` to the page handed over, hangs up and waits
// until the display has seen it go. Fails when the display gave no page at all.
::testing::AssertionResult harm_the_page(HeadlessDisplay& display, const PageHarm& harm);

// Whether the foreground display-probe counts a click, its `presses`-th, and draws it.
::testing::AssertionResult probe_counts_a_click(HeadlessDisplay& display, int presses);

// Whether the display lives and serves: the probe counts a click and a client that comes later
// is handed a page it can use.
::testing::AssertionResult display_still_serves(HeadlessDisplay& display, int presses);

}  // namespace numerix::testing
