#include "tools/reef/serve/listener.hpp"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace reef::serve {
namespace {

// Requests run on a pool of their own size: each page's event stream holds a thread, and 200 requests at once
// wait their turn in the queue rather than be refused.
constexpr std::size_t kWorkers = 24;

std::unique_ptr<httplib::Server> make_server(const std::function<void(httplib::Server&)>& setup, int& fd) {
  auto server = std::make_unique<httplib::Server>();
  server->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  // Only SO_REUSEADDR (a restarted server takes its port back at once), never the library's SO_REUSEPORT, under
  // which a second server, or another user's program, could bind the same port and take half the requests.
  server->set_socket_options([&fd](int sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    fd = sock;
  });
  // Short enough for a stop to come within a second, while a page's requests still share a connection.
  server->set_keep_alive_timeout(1);
  server->set_read_timeout(5);
  server->set_write_timeout(5);
  setup(*server);
  return server;
}

// The library listens with a backlog of 5; 200 clients at once need more before the accepting thread takes them.
void widen_backlog(int fd) {
  if (fd >= 0) ::listen(fd, SOMAXCONN);
}

}  // namespace

std::unique_ptr<Listener> Listener::bind(int port, const std::function<void(httplib::Server&)>& setup,
                                         ListenError& error) {
  std::unique_ptr<Listener> l(new Listener());
  const int asked = port;
  int fd = -1;
  auto v4 = make_server(setup, fd);
  errno = 0;
  if (port == 0) {
    port = v4->bind_to_any_port("127.0.0.1");
  } else if (!v4->bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  if (port <= 0) {
    const int why = errno;
    error.in_use = why == EADDRINUSE;
    error.message = "cannot listen on 127.0.0.1:" + std::to_string(asked) + ": " +
                    (why ? std::strerror(why) : "the system refused the socket");
    return nullptr;
  }
  widen_backlog(fd);
  l->port_ = port;
  l->servers_.push_back(std::move(v4));
  l->hosts_.push_back("127.0.0.1");

  fd = -1;
  auto v6 = make_server(setup, fd);
  errno = 0;
  if (v6->bind_to_port("::1", port)) {
    widen_backlog(fd);
    l->servers_.push_back(std::move(v6));
    l->hosts_.push_back("[::1]");
  } else {
    const int why = errno;
    // The same port taken on ::1 alone is a port in use all the same.
    if (why == EADDRINUSE) {
      error.in_use = true;
      error.message = "cannot listen on [::1]:" + std::to_string(port) + ": " + std::strerror(why);
      return nullptr;
    }
    l->v6_note_ = why ? std::strerror(why) : "no ::1 on this machine";
  }
  return l;
}

Listener::~Listener() { stop(); }

std::string Listener::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::string Listener::addresses() const {
  std::string all;
  for (const std::string& h : hosts_) all += (all.empty() ? "" : ", ") + h + ':' + std::to_string(port_);
  return all;
}

void Listener::start() {
  for (auto& s : servers_) threads_.emplace_back([server = s.get()] { server->listen_after_bind(); });
  // Running before start returns: a stop that came before the loop began would find nothing to stop.
  for (auto& s : servers_) {
    for (int i = 0; i < 1000 && !s->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Listener::stop() {
  for (auto& s : servers_) s->stop();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

}  // namespace reef::serve
