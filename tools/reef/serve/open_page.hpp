// --open: the page in the desktop's browser, through xdg-open, started with its arguments as they are (no shell
// reads the URL), and not waited for.
#pragma once

#include <string>

namespace reef::serve {

/// Starts `xdg-open URL`; false, with the reason in `why`, when it cannot be started.
bool open_page(const std::string& url, std::string& why);

}  // namespace reef::serve
