#pragma once
// The browser view's page: page/index.html with page/view.js written into it, built into the
// program so that nothing is read from disk when it is served.

#include <string_view>

namespace numerix {

extern const std::string_view browser_page;

}  // namespace numerix
