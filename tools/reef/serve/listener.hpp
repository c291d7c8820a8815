// Where `reef serve` listens: the loopback alone, 127.0.0.1 and ::1 where the machine has it, at one port, with
// the server's threads.
#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <reef/modules/result.hpp>

namespace reef::serve {

/// Why listening failed: `in_use` when another program holds the port.
struct ListenError {
  bool in_use = false;
  std::string message;
};

/// The loopback's listening sockets, each with an HTTP server and a thread that runs it.
class Listener {
 public:
  /// Binds 127.0.0.1 at `port` (0: one the system picks), then ::1 at the same port where the machine has ::1.
  /// `setup` installs the handlers on each server before it binds.
  static std::unique_ptr<Listener> bind(int port, const std::function<void(httplib::Server&)>& setup,
                                        ListenError& error);
  ~Listener();

  int port() const noexcept { return port_; }
  /// The page's address: http://127.0.0.1:PORT/.
  std::string url() const;
  /// The addresses listened on, as "127.0.0.1:8357, [::1]:8357".
  std::string addresses() const;
  /// What kept ::1 from being served, when it was not.
  const std::string& v6_note() const noexcept { return v6_note_; }

  /// Starts answering, one thread a socket.
  void start();
  /// Stops taking connections, lets the requests under way finish, and joins the threads.
  void stop();

 private:
  Listener() = default;
  std::vector<std::unique_ptr<httplib::Server>> servers_;
  std::vector<std::string> hosts_;
  std::vector<std::thread> threads_;
  int port_ = 0;
  std::string v6_note_;
};

}  // namespace reef::serve
