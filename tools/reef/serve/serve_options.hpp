// The command line of `reef serve`, and the server it runs.
#pragma once

#include <string>

namespace reef::serve {

/// The port `reef serve` listens on unless told otherwise.
inline constexpr int kDefaultPort = 8357;

struct ServeOptions {
  std::string root;
  int port = kDefaultPort;  ///< 0: any free port, which the printed URL then names
  bool open = false;        ///< open the page in the desktop's browser once listening
};

/// Serves the tree at `options.root` until SIGINT, SIGTERM or SIGHUP, then returns once the requests under way
/// are answered. Ends the command with kExitUsage when there is no tree or the port cannot be had.
void run_server(const ServeOptions& options);

}  // namespace reef::serve
